#pragma once

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine {

/// The JSON type of asset files: objects keep their keys in file order.
using Json = nlohmann::ordered_json;

/// Conversions between values and their JSON form, shared by the readers and writers of asset
/// data. Each From* returns false and describes the problem in `error` ("expected ..., got ...")
/// when the JSON has the wrong shape, leaving `out` as it was.
namespace json {

/// A float as the shortest decimal that reads back to the same float; NaN and infinities as the
/// strings "nan", "inf" and "-inf".
Json FromFloat(float value);
Json FromVector(const Vector2& v);
Json FromVector(const Vector3& v);
Json FromVector(const Vector4& v);
/// [x, y, z, w].
Json FromQuaternion(const Quaternion& q);
/// [r, g, b, a].
Json FromColor(const Color& c);
/// {"mode", "colorKeys": [{"color", "time"}], "alphaKeys": [{"alpha", "time"}]}.
Json FromGradient(const Gradient& g);
/// {"keys": [[time, value, inTangent, outTangent], ...], "preWrapMode", "postWrapMode"}.
Json FromCurve(const AnimationCurve& c);

bool ToBool(const Json& j, bool& out, std::string& error);
/// Integers, and floats with an integral value.
bool ToInt(const Json& j, int& out, std::string& error);
/// Finite numbers only: "nan", "inf" and "-inf" (what FromFloat writes for such values) and
/// numbers beyond the type's range are refused, so the field keeps its value. Curve tangents
/// alone may be "inf" or "-inf" (a step).
bool ToFloat(const Json& j, float& out, std::string& error);
bool ToDouble(const Json& j, double& out, std::string& error);
bool ToString(const Json& j, std::string& out, std::string& error);
bool ToVector(const Json& j, Vector2& out, std::string& error);
bool ToVector(const Json& j, Vector3& out, std::string& error);
bool ToVector(const Json& j, Vector4& out, std::string& error);
/// [x, y, z] Euler angles in degrees, or [x, y, z, w] (normalised).
bool ToQuaternion(const Json& j, Quaternion& out, std::string& error);
/// [r, g, b] or [r, g, b, a], or an HTML colour "#RRGGBB[AA]" (or a colour name).
bool ToColor(const Json& j, Color& out, std::string& error);
bool ToGradient(const Json& j, Gradient& out, std::string& error);
/// Keys as [time, value], [time, value, in, out] or {"time", "value", "inTangent", "outTangent"}.
bool ToCurve(const Json& j, AnimationCurve& out, std::string& error);

/// "expected <what>, got <JSON type of j>".
std::string Expected(std::string_view what, const Json& j);

}  // namespace json
}  // namespace engine
