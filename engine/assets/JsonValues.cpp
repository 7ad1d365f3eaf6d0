#include "engine/assets/JsonValues.h"

#include "engine/core/Format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine::json {
namespace {

// These spellings are the file format in both directions, because WrapFrom compares against them
// too. Renaming one makes files that hold the old name fail to load.
const char* WrapName(WrapMode m) {
    switch (m) {
        case WrapMode::Clamp:
            return "Clamp";
        case WrapMode::ClampForever:
            return "ClampForever";
        case WrapMode::Loop:
            return "Loop";
        case WrapMode::PingPong:
            return "PingPong";
    }
    // Reached only when the enum holds a value outside the four cases; the output then still
    // carries a name WrapFrom accepts.
    return "Clamp";
}

// Finds the mode by comparing the text with WrapName of each candidate, so the match is exact and
// case-sensitive: "loop" is refused where "Loop" is taken.
bool WrapFrom(const Json& j, WrapMode& out, std::string& error) {
    if (!j.is_string()) {
        error = Expected("a wrap mode name", j);
        return false;
    }
    const std::string& s = j.get_ref<const std::string&>();
    // A new wrap mode has to be added to this list as well as to WrapName, or it could be written
    // but not read back.
    for (WrapMode m : {WrapMode::Clamp, WrapMode::ClampForever, WrapMode::Loop, WrapMode::PingPong}) {
        if (s == WrapName(m)) {
            out = m;
            return true;
        }
    }
    error = Fmt("no wrap mode named \"{}\"", s);
    return false;
}

/// A curve tangent: a number, or "inf" / "-inf" for a step.
bool ToTangent(const Json& j, float& out, std::string& error) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s == "inf") return out = std::numeric_limits<float>::infinity(), true;
        if (s == "-inf") return out = -std::numeric_limits<float>::infinity(), true;
    }
    // Other strings go on to ToFloat, which rejects them with its own message; "nan" is therefore
    // refused for tangents too.
    return ToFloat(j, out, error);
}

// Reads exactly N numbers. `what` describes the whole shape the caller accepts, so a wrong length
// or element type is reported in the caller's terms.
template <size_t N>
bool Floats(const Json& j, float (&out)[N], std::string_view what, std::string& error) {
    if (!j.is_array() || j.size() != N) {
        error = Expected(what, j);
        return false;
    }
    // Elements are collected here first, so a bad third element does not leave the first two
    // already written to `out`.
    float tmp[N];
    for (size_t i = 0; i < N; ++i) {
        std::string element;
        if (!ToFloat(j[i], tmp[i], element)) {
            // A number that cannot be used is named; any other element means the wrong shape.
            error =
                j[i].is_number() || j[i].is_string() ? Fmt("element {}: {}", i, element) : Expected(what, j);
            return false;
        }
    }
    for (size_t i = 0; i < N; ++i)
        out[i] = tmp[i];
    return true;
}

}  // namespace

// Arrays report their length because that is often the mismatch: [1, 2] read as a Vector3 gives
// "expected an array of 3 numbers, got an array of 2".
std::string Expected(std::string_view what, const Json& j) {
    if (j.is_array()) return Fmt("expected {}, got an array of {}", what, j.size());
    return Fmt("expected {}, got {}", what, j.type_name());
}

Json FromFloat(float value) {
    // JSON has no number for NaN or infinity, so these become strings. ToTangent takes the two
    // infinities back, while ToFloat refuses all three.
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char buffer[32];
    // to_chars without a precision gives the shortest text that still identifies the float.
    // Widening 0.1f directly would put 0.10000000149011612 in the file; going through the text
    // "0.1" stores the double 0.1 instead. The text is far shorter than the buffer, which leaves
    // room for the terminator that strtod needs and to_chars does not write.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    *result.ptr = '\0';
    return std::strtod(buffer, nullptr);
}

Json FromVector(const Vector2& v) {
    return Json::array({FromFloat(v.x), FromFloat(v.y)});
}
Json FromVector(const Vector3& v) {
    return Json::array({FromFloat(v.x), FromFloat(v.y), FromFloat(v.z)});
}
Json FromVector(const Vector4& v) {
    return Json::array({FromFloat(v.x), FromFloat(v.y), FromFloat(v.z), FromFloat(v.w)});
}
Json FromQuaternion(const Quaternion& q) {
    return Json::array({FromFloat(q.x), FromFloat(q.y), FromFloat(q.z), FromFloat(q.w)});
}
Json FromColor(const Color& c) {
    return Json::array({FromFloat(c.r), FromFloat(c.g), FromFloat(c.b), FromFloat(c.a)});
}

Json FromGradient(const Gradient& g) {
    Json out = Json::object();
    // Any mode other than Fixed is written as Blend.
    out["mode"] = g.mode() == GradientMode::Fixed ? "Fixed" : "Blend";
    Json colors = Json::array();
    for (const GradientColorKey& k : g.colorKeys())
        colors.push_back(Json{{"color", FromColor(k.color)}, {"time", FromFloat(k.time)}});
    Json alphas = Json::array();
    for (const GradientAlphaKey& k : g.alphaKeys())
        alphas.push_back(Json{{"alpha", FromFloat(k.alpha)}, {"time", FromFloat(k.time)}});
    out["colorKeys"] = std::move(colors);
    out["alphaKeys"] = std::move(alphas);
    return out;
}

// Keys are written in the four-number form even when both tangents are zero. An infinite tangent
// comes out of FromFloat as a string, which ToTangent reads back as a step.
Json FromCurve(const AnimationCurve& c) {
    Json keys = Json::array();
    for (const Keyframe& k : c.keys())
        keys.push_back(Json::array(
            {FromFloat(k.time), FromFloat(k.value), FromFloat(k.inTangent), FromFloat(k.outTangent)}));
    Json out = Json::object();
    out["keys"] = std::move(keys);
    out["preWrapMode"] = WrapName(c.preWrapMode());
    out["postWrapMode"] = WrapName(c.postWrapMode());
    return out;
}

// There is no conversion from other types: 0, 1 and "true" are all refused.
bool ToBool(const Json& j, bool& out, std::string& error) {
    if (!j.is_boolean()) {
        error = Expected("true or false", j);
        return false;
    }
    out = j.get<bool>();
    return true;
}

bool ToInt(const Json& j, int& out, std::string& error) {
    // Unsigned values must be tested first, since is_number_integer is also true for them. Read as
    // a signed long long, 18446744073709551615 would turn into -1 and pass the range check below.
    if (j.is_number_unsigned()) {
        const auto u = j.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(std::numeric_limits<int>::max())) {
            error = Fmt("{} does not fit an int", j.dump());
            return false;
        }
        out = static_cast<int>(u);
        return true;
    }
    if (j.is_number_integer()) {
        const auto i = j.get<long long>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
            error = Fmt("{} does not fit an int", j.dump());
            return false;
        }
        out = static_cast<int>(i);
        return true;
    }
    // Accepts 3.0 as 3 and refuses 3.5. The range test comes before the cast because converting an
    // out-of-range double to int is undefined; it also stops infinity, which equals its own floor,
    // while NaN already fails the equality.
    if (j.is_number_float()) {
        const double d = j.get<double>();
        if (std::floor(d) == d && d >= std::numeric_limits<int>::min() &&
            d <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(d);
            return true;
        }
    }
    error = Expected("an integer", j);
    return false;
}

bool ToDouble(const Json& j, double& out, std::string& error) {
    if (j.is_number()) {
        const double d = j.get<double>();
        if (!std::isfinite(d)) {
            error = Fmt("{} is not a finite number", j.dump());
            return false;
        }
        out = d;
        return true;
    }
    // This branch only chooses a clearer message. Every string is refused, including numeric text
    // such as "1.5", which falls through to the general error.
    if (j.is_string()) {
        // What the writer prints for a value that was not finite; data must give a number.
        const std::string& s = j.get_ref<const std::string&>();
        if (s == "nan" || s == "inf" || s == "-inf") {
            error = Fmt("\"{}\" is not a finite number", s);
            return false;
        }
    }
    error = Expected("a number", j);
    return false;
}

bool ToFloat(const Json& j, float& out, std::string& error) {
    double d;
    if (!ToDouble(j, d, error)) return false;
    // Checked while still a double, because casting a value beyond the float range is undefined.
    // For example, 1e39 is a valid double but is refused here.
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        error = Fmt("{} does not fit a float", j.dump());
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool ToString(const Json& j, std::string& out, std::string& error) {
    if (!j.is_string()) {
        error = Expected("a string", j);
        return false;
    }
    out = j.get<std::string>();
    return true;
}

bool ToVector(const Json& j, Vector2& out, std::string& error) {
    float f[2];
    if (!Floats(j, f, "an array of 2 numbers", error)) return false;
    out = {f[0], f[1]};
    return true;
}

bool ToVector(const Json& j, Vector3& out, std::string& error) {
    float f[3];
    if (!Floats(j, f, "an array of 3 numbers", error)) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

bool ToVector(const Json& j, Vector4& out, std::string& error) {
    float f[4];
    if (!Floats(j, f, "an array of 4 numbers", error)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

bool ToQuaternion(const Json& j, Quaternion& out, std::string& error) {
    const char* what = "Euler angles [x, y, z] or a quaternion [x, y, z, w]";
    // The array length selects the meaning: three numbers are Euler angles, four are quaternion
    // components. FromQuaternion writes four, so saved rotations take the second branch.
    if (j.is_array() && j.size() == 3) {
        float f[3];
        if (!Floats(j, f, what, error)) return false;
        out = Quaternion::Euler(f[0], f[1], f[2]);
        return true;
    }
    if (j.is_array() && j.size() == 4) {
        float f[4];
        if (!Floats(j, f, what, error)) return false;
        // Normalising lets a file give components that are not of unit length: [0, 0, 0, 2]
        // becomes [0, 0, 0, 1].
        out = Quaternion{f[0], f[1], f[2], f[3]}.normalized();
        return true;
    }
    error = Expected(what, j);
    return false;
}

bool ToColor(const Json& j, Color& out, std::string& error) {
    const char* what = "a colour [r, g, b(, a)] or \"#RRGGBB(AA)\"";
    if (j.is_string()) {
        // Parsed into a local so that text which fails to parse cannot disturb `out`.
        Color c;
        if (!Color::TryParseHtmlString(j.get_ref<const std::string&>(), c)) {
            error = Fmt("\"{}\" is not a colour", j.get_ref<const std::string&>());
            return false;
        }
        out = c;
        return true;
    }
    if (j.is_array() && j.size() == 3) {
        float f[3];
        if (!Floats(j, f, what, error)) return false;
        // Three components mean an opaque colour.
        out = {f[0], f[1], f[2], 1.0f};
        return true;
    }
    if (j.is_array() && j.size() == 4) {
        float f[4];
        if (!Floats(j, f, what, error)) return false;
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
    error = Expected(what, j);
    return false;
}

bool ToGradient(const Json& j, Gradient& out, std::string& error) {
    if (!j.is_object()) {
        error = Expected("a gradient object", j);
        return false;
    }
    // Work starts from copies of the current keys and mode, so a field missing from the JSON keeps
    // its present value, and an error halfway through changes nothing in `out`.
    std::vector<GradientColorKey> colors = out.colorKeys();
    std::vector<GradientAlphaKey> alphas = out.alphaKeys();
    GradientMode mode = out.mode();
    for (const auto& [key, value] : j.items()) {
        if (key == "mode") {
            if (value == "Blend")
                mode = GradientMode::Blend;
            else if (value == "Fixed")
                mode = GradientMode::Fixed;
            else {
                error = Fmt("mode: expected \"Blend\" or \"Fixed\", got {}", value.dump());
                return false;
            }
        } else if (key == "colorKeys" || key == "alphaKeys") {
            const bool isColor = key == "colorKeys";
            if (!value.is_array()) {
                error = Fmt("{}: {}", key, Expected("an array of keys", value));
                return false;
            }
            // A list that is present replaces the old keys entirely instead of adding to them; an
            // empty array therefore leaves no keys of that kind.
            if (isColor)
                colors.clear();
            else
                alphas.clear();
            for (size_t i = 0; i < value.size(); ++i) {
                const Json& k = value[i];
                if (!k.is_object()) {
                    error = Fmt("{}[{}]: {}", key, i, Expected("a key object", k));
                    return false;
                }
                // A key without "time" sits at 0. The contains test must come before the lookup,
                // because indexing a const JSON object with a missing key is not allowed.
                float time = 0;
                if (k.contains("time") && !ToFloat(k["time"], time, error)) {
                    error = Fmt("{}[{}].time: {}", key, i, error);
                    return false;
                }
                if (isColor) {
                    // A key without "color" keeps the default colour of GradientColorKey; alpha
                    // keys below treat a missing "alpha" the same way.
                    GradientColorKey ck;
                    ck.time = time;
                    if (k.contains("color") && !ToColor(k["color"], ck.color, error)) {
                        error = Fmt("{}[{}].color: {}", key, i, error);
                        return false;
                    }
                    colors.push_back(ck);
                } else {
                    GradientAlphaKey ak;
                    ak.time = time;
                    if (k.contains("alpha") && !ToFloat(k["alpha"], ak.alpha, error)) {
                        error = Fmt("{}[{}].alpha: {}", key, i, error);
                        return false;
                    }
                    alphas.push_back(ak);
                }
            }
        } else {
            // An unknown name fails the whole gradient, so a misspelt field is reported instead of
            // being silently ignored.
            error = Fmt("{}: unknown field of a gradient", key);
            return false;
        }
    }
    out.SetKeys(std::move(colors), std::move(alphas));
    out.mode(mode);
    return true;
}

bool ToCurve(const Json& j, AnimationCurve& out, std::string& error) {
    if (!j.is_object()) {
        error = Expected("a curve object", j);
        return false;
    }
    // As with gradients, fields that are absent keep the curve's current keys and wrap modes, and
    // `out` is assigned only after the loop has accepted every field.
    std::vector<Keyframe> keys = out.keys();
    WrapMode pre = out.preWrapMode(), post = out.postWrapMode();
    for (const auto& [name, value] : j.items()) {
        if (name == "keys") {
            if (!value.is_array()) {
                error = Fmt("keys: {}", Expected("an array of keys", value));
                return false;
            }
            keys.clear();
            for (size_t i = 0; i < value.size(); ++i) {
                const Json& k = value[i];
                Keyframe key;
                if (k.is_array() && (k.size() == 2 || k.size() == 4)) {
                    // Tangents start at zero for the two-number form: [0.5, 2] gives time 0.5,
                    // value 2 and both tangents 0.
                    float f[4] = {0, 0, 0, 0};
                    for (size_t c = 0; c < k.size(); ++c) {
                        // Positions 0 and 1 are time and value and must be finite; positions 2 and
                        // 3 are tangents and may also be "inf" or "-inf".
                        if (!(c < 2 ? ToFloat(k[c], f[c], error) : ToTangent(k[c], f[c], error))) {
                            error = Fmt("keys[{}][{}]: {}", i, c, error);
                            return false;
                        }
                    }
                    key = {f[0], f[1], f[2], f[3]};
                } else if (k.is_object()) {
                    // Pairs each JSON name with the member of `key` it fills, so one loop handles
                    // all four. Names that are absent leave Keyframe's own defaults, and other
                    // names in the object are not looked at.
                    struct Part {
                        const char* name;
                        float* field;
                    } parts[] = {{"time", &key.time},
                                 {"value", &key.value},
                                 {"inTangent", &key.inTangent},
                                 {"outTangent", &key.outTangent}};
                    for (const Part& p : parts) {
                        // Comparing the target pointer tells tangents from time and value, which
                        // decides whether infinities are allowed.
                        const bool tangent = p.field == &key.inTangent || p.field == &key.outTangent;
                        if (k.contains(p.name) && !(tangent ? ToTangent(k[p.name], *p.field, error)
                                                            : ToFloat(k[p.name], *p.field, error))) {
                            error = Fmt("keys[{}].{}: {}", i, p.name, error);
                            return false;
                        }
                    }
                } else {
                    error = Fmt("keys[{}]: {}", i, Expected("[time, value(, in, out)] or a key object", k));
                    return false;
                }
                keys.push_back(key);
            }
        } else if (name == "preWrapMode" || name == "postWrapMode") {
            if (!WrapFrom(value, name == "preWrapMode" ? pre : post, error)) {
                // The right-hand side is built before the assignment, so the old message can be
                // used inside the new one, as in: preWrapMode: no wrap mode named "Bounce".
                error = Fmt("{}: {}", name, error);
                return false;
            }
        } else {
            error = Fmt("{}: unknown field of a curve", name);
            return false;
        }
    }
    out.keys(std::move(keys));
    out.preWrapMode(pre);
    out.postWrapMode(post);
    return true;
}

}  // namespace engine::json
