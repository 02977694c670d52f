// The verbs of script lines (script.hpp lists them), from one table in
// script_verbs.cpp: what arguments each takes, with the range of each number,
// and the handler that runs it. The reader and the runner of Script both go
// through here, so a verb is added, or its arguments changed, in one row.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/script/script.hpp"
#include "platform/util/result.hpp"

namespace velora::platform {

// The command of one line from its words, the verb first; the error says what
// is wrong with the line (an unknown verb, other arguments, a number out of
// range), not where.
Result<ScriptCommand> read_command(const std::vector<std::string>& words, int line);

// Whether the command prints: the screenshots before it are complete first,
// since whoever follows the output may read one once a later line prints.
bool prints(const ScriptCommand& command);

// Runs a command that read_command made; false when its line failed.
bool run_command(Script& script, const ScriptCommand& command, Engine& engine, std::ostream& out);

}  // namespace velora::platform
