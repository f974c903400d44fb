/*
 * Turns trophy elements into conditions and pictures, then measures reported values against those
 * conditions. Loading maps the type and operator texts to enum values and parses the target into
 * the field of that type, so a later check picks its branch by number. A report goes through
 * Check, which asks Progress for a number and treats 1 or more as met. The achieved flag is the
 * state carried from one report to the next.
 */
#include "game/progress/G_TROPHY.h"

#include <cstring>
#include <string>

#include "engine/core/KelText.h"
#include "game/progress/KCPlayer.h"

namespace KEL {

namespace {

// The match is exact and case-sensitive, so "Float" ends as a bool condition.
std::int32_t ValueTypeFromText(const char* text) {
    if (std::strcmp(text, "float") == 0) return KS_TROPHY_CONDITION::kFloat;
    if (std::strcmp(text, "int") == 0) return KS_TROPHY_CONDITION::kInt;
    if (std::strcmp(text, "uint") == 0) return KS_TROPHY_CONDITION::kUint;
    return KS_TROPHY_CONDITION::kBool;
}

std::int32_t OperatorFromText(const char* text) {
    static constexpr struct {
        const char* text;
        std::int32_t op;
    } kOperators[] = {
        {">", KS_TROPHY_CONDITION::kGreater},    {"<", KS_TROPHY_CONDITION::kLess},
        {"==", KS_TROPHY_CONDITION::kEqual},     {"!=", KS_TROPHY_CONDITION::kNotEqual},
        {">=", KS_TROPHY_CONDITION::kGreaterEqual}, {"<=", KS_TROPHY_CONDITION::kLessEqual},
    };
    // Whole strings are compared, so ">" cannot match ">=" and the table order does not matter.
    for (const auto& entry : kOperators) {
        if (std::strcmp(text, entry.text) == 0) return entry.op;
    }
    return KS_TROPHY_CONDITION::kGreaterEqual;
}

// 1 when the comparison holds, else 0; "==" and ">=" reach here only as
// plain comparisons.
template <class T>
double Compare(std::int32_t op, T v, T target) {
    bool holds = false;
    switch (op) {
        case KS_TROPHY_CONDITION::kGreater: holds = v > target; break;
        case KS_TROPHY_CONDITION::kLess: holds = v < target; break;
        case KS_TROPHY_CONDITION::kLessEqual: holds = v <= target; break;
        case KS_TROPHY_CONDITION::kNotEqual: holds = v != target; break;
        case KS_TROPHY_CONDITION::kGreaterEqual: holds = v >= target; break;
        // Takes kEqual, the one operator without its own case.
        default: holds = v == target; break;
    }
    return holds ? 1.0 : 0.0;
}

// The operators that report how far a value has come instead of just yes or no.
bool IsRatio(std::int32_t op) { return op == KS_TROPHY_CONDITION::kEqual || op == KS_TROPHY_CONDITION::kGreaterEqual; }

}  // namespace

bool KS_TROPHY_CONDITION::Load(pugi::xml_node node) {
    const pugi::xml_attribute type = node.attribute("value_type");
    const pugi::xml_attribute value = node.attribute("value");
    const pugi::xml_attribute oper = node.attribute("operator");
    // Tested before the reset below, so a refused node leaves the condition as it was.
    if (!type || !value || !oper) return false;
    *this = KS_TROPHY_CONDITION{};
    name = node.attribute("name").as_string();
    valueType = ValueTypeFromText(type.as_string());
    op = OperatorFromText(oper.as_string());
    const std::string text = value.as_string();
    switch (valueType) {
        case kFloat: ParseFloat(&targetFloat, text); break;
        case kInt: ParseInt(&targetInt, text); break;
        case kUint: ParseUnsigned(&targetUint, text); break;
        default: targetBool = KEL::ParseFlag(value.as_string()); break;
    }
    return true;
}

double KS_TROPHY_CONDITION::Progress(const KS_TROPHY_CONDITION& c, const KS_TROPHY_VALUE& v) {
    // A condition loaded without a name has an empty one and so matches just values whose name is
    // empty too.
    if (v.name != c.name) return 0.0;
    switch (c.valueType) {
        case kFloat:
            // A target that is not above 0 (NaN included) is compared plainly.
            if (IsRatio(c.op) && c.targetFloat > 0.0f) return static_cast<double>(v.valueFloat / c.targetFloat);
            return Compare(c.op, v.valueFloat, c.targetFloat);
        case kInt:
            // Whole-number division: with target 10, a value of 9 gives 0, 10 gives 1 and 25 gives
            // 2. Partial progress is therefore lost for int and uint, while a float 5 of 10 gives
            // 0.5. The test for a target above 0 also keeps a zero divisor out.
            if (IsRatio(c.op) && c.targetInt > 0) return static_cast<double>(v.valueInt / c.targetInt);
            return Compare(c.op, v.valueInt, c.targetInt);
        case kUint:
            if (IsRatio(c.op) && c.targetUint > 0) return static_cast<double>(v.valueUint / c.targetUint);
            return Compare(c.op, v.valueUint, c.targetUint);
        default: {
            // Bools compare as bytes; ">=" is equality like "==".
            const auto b = static_cast<unsigned char>(v.valueBool);
            const auto t = static_cast<unsigned char>(c.targetBool);
            // As bytes false is 0 and true is 1, so ">" holds just for a true value over a false
            // target.
            return Compare(c.op == kGreaterEqual ? kEqual : c.op, b, t);
        }
    }
}

// Conditions are appended and the achieved flag is left alone, so a second call on the same trophy
// would add to the first one's conditions.
void G_TROPHY::Load(pugi::xml_node element) {
    name = element.attribute("name").as_string();
    gc_id = element.attribute("gc_id").as_string();
    desc = element.attribute("desc").as_string();
    if (pugi::xml_attribute file = element.attribute("image_open")) imageOpen.SetFile(file.as_string());
    if (pugi::xml_attribute file = element.attribute("image_close")) imageClose.SetFile(file.as_string());
    bonus = 0;
    ParseInt(&bonus, element.attribute("bonus").as_string());
    if (pugi::xml_node description = element.child("image_open")) imageOpen.Load(description);
    if (pugi::xml_node description = element.child("image_close")) imageClose.Load(description);
    // The step to the next sibling does not filter by name, so a picture element placed after the
    // first condition is offered as a condition too and dropped if it lacks the needed attributes.
    for (pugi::xml_node node = element.child("condition"); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element) continue;
        KS_TROPHY_CONDITION condition;
        if (condition.Load(node)) conditions.push_back(condition);
    }
}

// Answers true once at most, since the flag set here makes each later call return false; a caller
// can take true as the moment of achievement.
bool G_TROPHY::Check(const KS_TROPHY_VALUE& value) {
    if (achieved || conditions.size() != 1) return false;
    // Written so that a NaN progress (a NaN value over a positive target) fails.
    if (!(KS_TROPHY_CONDITION::Progress(conditions.front(), value) >= 1.0)) return false;
    achieved = true;
    return true;
}

}  // namespace KEL
