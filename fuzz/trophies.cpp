// The trophies document from untrusted bytes: any document loads without
// fault; reports derived from the input never fault, a trophy is announced
// exactly when a report answers true, and never twice.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/KCEventDispatcher.h"
#include "game/gameplay/gcGameEvents.h"
#include "game/progress/KCTrophyList.h"

namespace {

struct Listener : KEL::gListener {
    explicit Listener(KCEventDispatcher& dispatcher) {
        Slot(EV_TROPHY_ACHIEVED) = KEL::MakeClosure<&Listener::OnAchieved>(this);
        dispatcher.AddListener(this);
    }
    void OnAchieved(G_TROPHY* trophy) { achieved.push_back(trophy); }
    std::vector<G_TROPHY*> achieved;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size)) return 0;
    KCEventDispatcher dispatcher;
    Listener listener(dispatcher);
    KCTrophyList list;
    list.dispatcher = &dispatcher;
    if (!list.LoadTrophies(doc.child("trophies"))) return 0;

    // Values: the first bytes of the input in every view, and some edges.
    std::vector<KS_TROPHY_VALUE> values;
    for (std::size_t at = 0; at < 4; ++at) {
        KS_TROPHY_VALUE v;
        std::uint32_t bits = 0;
        if (size >= (at + 1) * 4) std::memcpy(&bits, data + at * 4, 4);
        std::memcpy(&v.valueFloat, &bits, 4);
        std::memcpy(&v.valueInt, &bits, 4);
        v.valueUint = bits;
        v.valueBool = (bits & 1) != 0;
        values.push_back(v);
    }
    for (std::int32_t edge : {0, 1, -1, 2147483647, -2147483647 - 1}) {
        KS_TROPHY_VALUE v;
        v.valueInt = edge;
        v.valueUint = static_cast<std::uint32_t>(edge);
        v.valueFloat = static_cast<float>(edge);
        v.valueBool = edge != 0;
        values.push_back(v);
    }

    std::size_t completed = 0;
    for (const auto& trophy : list.trophies) {
        for (KS_TROPHY_VALUE v : values) {
            if (!trophy->conditions.empty()) v.name = trophy->conditions.front().name;
            for (const KS_TROPHY_CONDITION& c : trophy->conditions) KS_TROPHY_CONDITION::Progress(c, v);
            // A report goes to the first trophy of that name.
            G_TROPHY* target = list.FindTrophy(trophy->name);
            const bool wasAchieved = target->achieved;
            if (list.Report(trophy->name, v)) {
                if (wasAchieved || !target->achieved || target->conditions.size() != 1) std::abort();
                ++completed;
            } else if (target->achieved != wasAchieved) {
                std::abort();
            }
        }
    }
    if (listener.achieved.size() != completed) std::abort();
    for (std::size_t i = 0; i < listener.achieved.size(); ++i) {
        for (std::size_t j = i + 1; j < listener.achieved.size(); ++j) {
            if (listener.achieved[i] == listener.achieved[j]) std::abort();
        }
    }
    return 0;
}
