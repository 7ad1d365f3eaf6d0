#pragma once

/// The game's A/B feature flags: one stored value per phone platform, read for the platform
/// the game runs on. On any other platform every bool flag reads false and
/// ZoningLevelNumber reads 5. Nothing changes the stored values while the game runs.
class MyAB {
public:
    // Stored values, in their declaration order.
    static inline bool debug_iOS = false;
    static inline bool debug_Android = false;

    static inline bool PaperAB_iOS = false;
    static inline bool ShorterLevels_iOS = false;
    static inline bool BonusLevel_iOS = true;
    static inline bool Zoning_iOS = false;
    static inline int ZoningLevelNumber_iOS = 5;
    static inline bool RVAtStart_iOS = true;
    static inline bool NewContent_iOS = true;
    static inline bool EasierControls_iOS = false;
    static inline bool NewControls_iOS = false;
    static inline bool MultiplierPortals_iOS = false;
    static inline bool SkinShop_iOS = true;
    static inline bool VerticalSwords_iOS = false;
    static inline bool BigCutLine_iOS = false;
    static inline bool ShorterLevelsV2_iOS = false;

    static inline bool PaperAB_Android = false;
    static inline bool ShorterLevels_Android = false;
    static inline bool BonusLevel_Android = true;
    static inline bool Zoning_Android = false;
    static inline int ZoningLevelNumber_Android = 5;
    static inline bool RVAtStart_Android = false;
    static inline bool NewContent_Android = true;
    static inline bool EasierControls_Android = false;
    static inline bool NewControls_Android = false;
    static inline bool MultiplierPortals_Android = false;
    static inline bool SkinShop_Android = true;
    static inline bool VerticalSwords_Android = false;
    static inline bool BigCutLine_Android = false;
    static inline bool ShorterLevelsV2_Android = false;

    /// Puts every flag back to its shipped value.
    static void Reset();

    /// The engine reports an iOS device.
    static bool Is_iOS();
    /// The engine reports an Android device.
    static bool Is_Android();

    /// Paper-look variant (objects shown or hidden, label sprites, reviver).
    static bool PaperAB() { return Pick(PaperAB_iOS, PaperAB_Android); }
    /// Shorter level set.
    static bool ShorterLevels() { return Pick(ShorterLevels_iOS, ShorterLevels_Android); }
    /// Bonus levels and the zoning bar.
    static bool BonusLevel() { return Pick(BonusLevel_iOS, BonusLevel_Android); }
    /// Zoning backgrounds and the zoning bar.
    static bool Zoning() { return Pick(Zoning_iOS, Zoning_Android); }
    /// Levels per background zone.
    static int ZoningLevelNumber();
    /// The start-of-level rewarded-video button.
    static bool RVAtStart() { return Pick(RVAtStart_iOS, RVAtStart_Android); }
    /// New level set.
    static bool NewContent() { return Pick(NewContent_iOS, NewContent_Android); }
    /// Easier control variant (flight controller, slide tutorial).
    static bool EasierControls() { return Pick(EasierControls_iOS, EasierControls_Android); }
    /// New control variant of the flight controller.
    static bool NewControls() { return Pick(NewControls_iOS, NewControls_Android); }
    /// Level set with multiplier gates.
    static bool MultiplierPortals() { return Pick(MultiplierPortals_iOS, MultiplierPortals_Android); }
    /// The skin shop and its buttons.
    static bool SkinShop() { return Pick(SkinShop_iOS, SkinShop_Android); }
    /// Level set with vertical blades and the roll triggers.
    static bool VerticalSwords() { return Pick(VerticalSwords_iOS, VerticalSwords_Android); }
    /// Level set with big cut lines.
    static bool BigCutLine() { return Pick(BigCutLine_iOS, BigCutLine_Android); }
    /// Second shorter level set.
    static bool ShorterLevelsV2() { return Pick(ShorterLevelsV2_iOS, ShorterLevelsV2_Android); }

private:
    static bool Pick(bool iOS, bool android);
};
