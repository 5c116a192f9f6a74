#include "mesh/PacketPath.h"

#include <algorithm>

namespace mesh {

PacketPath packetPath(const RadioLog& log, uint32_t transmission) {
    PacketPath path;
    if (transmission < log.transmissions.firstKept() || transmission >= log.transmissions.size()) return path;
    const PacketId id = log.transmissions[transmission].packet.id;
    for (std::size_t i = log.transmissions.firstKept(); i < log.transmissions.size(); ++i) {
        if (log.transmissions[i].packet.id == id) path.transmissions.push_back(uint32_t(i));
    }
    for (std::size_t i = log.receptions.firstKept(); i < log.receptions.size(); ++i) {
        if (std::binary_search(path.transmissions.begin(), path.transmissions.end(), log.receptions[i].transmission))
            path.receptions.push_back(uint32_t(i));
    }
    return path;
}

}  // namespace mesh
