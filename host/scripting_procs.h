// The host's reader and writer of recorded parameters. The recorded parameters travel as a
// descriptor handle (the scripting record's handle), read key by key in their stored order; the
// writer records integers and hands back a new descriptor handle.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "shell/scripting_params.h"

namespace host {

using RecordedParameters = std::vector<std::pair<FourCC, int32_t>>;

ReaderProcs* ScriptingReaderProcs();
WriterProcs* ScriptingWriterProcs();

// A descriptor handle holding `parameters` as integers, in the order given.
Handle MakeParameterHandle(const RecordedParameters& parameters);
// The integer entries of a descriptor handle, in order; empty for a handle holding no tree.
RecordedParameters ReadParameterHandle(Handle handle);

// The Nth getInteger or putInteger from now answers `code`; 0 turns it off.
void FailParameterGetAt(int32_t n, int16_t code);
void FailParameterPutAt(int32_t n, int16_t code);
// Tokens opened and not closed; a close of an unknown token is an error.
int32_t OpenParameterTokens();
std::vector<std::string> TakeParameterErrors();
void ResetParameterProcs();

}  // namespace host
