#pragma once
// A trophy (an achievement): its name (also the key of its title text), the
// key of its description, an open and a closed picture, a money bonus, the
// achieved flag and its conditions on reported values. Only a trophy with
// exactly one condition can be achieved by a report.
//
//   <trophy name="achievements_txt_hints01_name" desc="..." bonus="50"
//           image_open="..." image_close="...">
//     <condition value_type="uint" value="10" operator="&gt;="/>
//   </trophy>
#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/media/G_ANIMATION.h"

namespace KEL {

// A value reported to a trophy: the condition of the trophy reads the field
// of its own value type; the name must equal the condition's name.
struct KS_TROPHY_VALUE {
    std::string name;
    bool valueBool = false;
    float valueFloat = 0.0f;
    std::int32_t valueInt = 0;
    std::uint32_t valueUint = 0;
};

struct KS_TROPHY_CONDITION {
    enum ValueType : std::int32_t { kBool = 0, kFloat = 1, kInt = 2, kUint = 3 };
    enum Operator : std::int32_t {
        kGreater = 0,       // ">"
        kLess = 1,          // "<"
        kEqual = 2,         // "=="
        kNotEqual = 3,      // "!="
        kGreaterEqual = 4,  // ">="
        kLessEqual = 5,     // "<="
    };

    std::string name;
    // The target; only the field of the value type is set, the others are 0.
    bool targetBool = false;
    float targetFloat = 0.0f;
    std::int32_t targetInt = 0;
    std::uint32_t targetUint = 0;
    std::int32_t valueType = kBool;
    std::int32_t op = kGreaterEqual;

    // Reads a condition node; false (the node is skipped) when it lacks
    // "value_type", "value" or "operator". Type texts "bool", "float", "int",
    // "uint" (anything else bool); operators ">", "<", "==", "!=", ">=",
    // "<=" (anything else ">="); a value that is not a number reads 0.
    bool Load(pugi::xml_node node);

    // 0 when the value's name differs from the condition's. Otherwise 1 or 0
    // for whether the comparison holds, except for a numeric "==" or ">="
    // with a target above 0, which gives the value divided by the target
    // (single precision for float, truncating integer division for int and
    // unsigned): 1 or more once the value reaches the target. A target of 0
    // or below makes those two a plain comparison as well.
    static double Progress(const KS_TROPHY_CONDITION& condition, const KS_TROPHY_VALUE& value);
};

class G_TROPHY {
public:
    G_TROPHY() = default;
    G_TROPHY(const G_TROPHY&) = delete;
    G_TROPHY& operator=(const G_TROPHY&) = delete;

    // Reads a trophy element: "name", "gc_id", "desc", "bonus" (0 when
    // missing or not a number), the attributes "image_open" and
    // "image_close" (texture files), the children "image_open" and
    // "image_close" (animation descriptions), and the conditions: the first
    // child named "condition" and every element after it.
    void Load(pugi::xml_node element);

    // False for an achieved trophy and for one without exactly one
    // condition. Otherwise, when the condition's progress for the value
    // reaches 1, the trophy becomes achieved and the answer is true.
    bool Check(const KS_TROPHY_VALUE& value);

    std::string name;
    std::string gc_id;
    std::string desc;
    G_ANIMATION imageOpen;
    G_ANIMATION imageClose;
    std::int32_t bonus = 0;
    bool achieved = false;
    std::vector<KS_TROPHY_CONDITION> conditions;
};

}  // namespace KEL

using KEL::G_TROPHY;
using KEL::KS_TROPHY_CONDITION;
using KEL::KS_TROPHY_VALUE;
