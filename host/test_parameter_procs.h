// The host's test reader and writer of recorded parameters: a small key/integer store in a
// handle, so that tests can script what the module reads and see what it writes. It stands in
// for the host's recorded descriptors only in tests of the parameter token protocol.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "shell/scripting_params.h"

namespace host {

using TestParameters = std::vector<std::pair<uint32_t, int32_t>>;

ReaderProcs* TestReaderProcs();
WriterProcs* TestWriterProcs();

// A handle holding `parameters` in the order given, as the test procs read and write it.
Handle MakeTestParameterHandle(const TestParameters& parameters);
TestParameters ReadTestParameterHandle(Handle handle);

// The Nth getInteger or putInteger from now answers `code`; 0 turns it off.
void FailTestParameterGetAt(int32_t n, int16_t code);
void FailTestParameterPutAt(int32_t n, int16_t code);
// Tokens opened and not closed; a close of an unknown token is an error.
int32_t OpenTestParameterTokens();
std::vector<std::string> TakeTestParameterErrors();
void ResetTestParameterProcs();

}  // namespace host
