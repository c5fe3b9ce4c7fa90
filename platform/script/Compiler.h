#pragma once

#include "platform/script/Ast.h"
#include "platform/script/Bytecode.h"
#include "platform/script/ContextBinding.h"

#include <memory>

// The third stage: syntax tree to bytecode. Names are resolved here (locals, Self's fields and
// methods, module members, globals, the context's methods, the library), types are checked where
// they are known, and conversions are placed where a value is stored. Throws CompileError.
namespace Script {

// Built-in classes (the exception classes) come from a small text of the language itself, compiled
// in front of every script.
std::unique_ptr<Program> compile(const ProgramAst &script, const ContextBinding &context);

} // namespace Script
