// The job jacket archive's own reader: whether its end record closes the
// file, whether its directory is whole, and every entry's data read through
// to its size and checksum, before anything is written for it.
#include "src/importing/JobJacketPacket.h"
#include "tests/fuzz/FuzzInput.h"
#include "webservice/CWsCallContext.h"

#include <fcntl.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzFile file(data, size, "zip");
    const int archive = ::open(file.Path().fn_str(), O_RDONLY | O_CLOEXEC);
    CLocalWorkWait wait;
    uint64_t entries = 0;
    CheckPacketArchive(archive, wait, entries);
    if (archive >= 0)
        ::close(archive);
    return 0;
}
