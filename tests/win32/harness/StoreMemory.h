// Refusing the memory the document's store asks for (its add buffer's room
// and its tree's nodes), to test what a change that cannot get it does.
#pragma once

#include "document/PieceTree.h"

inline void refuseStoreMemory(bool refuse) {
    pieces::setRoomGate(refuse ? [](uint64_t) { return false; } : pieces::RoomGate(nullptr));
    pieces::setNodeGate(refuse ? [] { return false; } : pieces::NodeGate(nullptr));
}
