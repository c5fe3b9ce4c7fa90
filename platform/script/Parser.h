#pragma once

#include "platform/script/Ast.h"
#include "platform/script/Lexer.h"

// The second stage: tokens to a syntax tree. Throws CompileError with the line of the fault.
namespace Script {

ProgramAst parse(const std::vector<Token> &tokens);

// Nesting limits: beyond them the text fails to compile instead of exhausting the stack.
constexpr int MaxExpressionDepth = 200;
constexpr int MaxBlockDepth = 64;

} // namespace Script
