// Tokenising the longest statement the buffer hands out (4998 characters):
// it must cost microseconds, since every statement of a script pays it.
#include <benchmark/benchmark.h>

#include <string>

#include "lex/lexer.h"

namespace {

// A realistic statement of exactly `length` characters: an INSERT with many
// values of every lexical kind, keywords and identifiers among them.
std::string LongStatement(std::size_t length) {
  std::string text = "INSERT INTO Orders (OrderId, Customer, Amount, Shipped) VALUES ";
  const char* rows[] = {"(1, \"Smith & Co\", 12.50, 0), ", "(20, Customer_2, .5, -1), ",
                        "(300, \"a;b\", 1000, NULL), ", "(4000, x.y, 0.0, TRUE), "};
  for (std::size_t row = 0; text.size() < length; ++row) text += rows[row % 4];
  text.resize(length);
  return text;
}

// Identifiers only: every position runs the whole keyword table.
std::string LongIdentifierList(std::size_t length) {
  std::string text = "SELECT ";
  for (std::size_t column = 0; text.size() < length; ++column) {
    text += "Column" + std::to_string(column) + ", ";
  }
  text.resize(length);
  return text;
}

void TokenizeText(benchmark::State& state, const std::string& text) {
  Lexer lexer;
  FillKeywordTable(lexer.keywords());
  for (auto _ : state) {
    // The stream lexes as it is read, so the benchmark reads it to its end.
    lexer.Tokenize(text.c_str());
    std::size_t tokens = 0;
    for (TokenStream& stream = lexer.stream(); stream.PeekKind() != nilT; stream.Advance()) {
      ++tokens;
    }
    benchmark::DoNotOptimize(tokens);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}

void BM_TokenizeLongInsert(benchmark::State& state) { TokenizeText(state, LongStatement(4998)); }
void BM_TokenizeLongSelectList(benchmark::State& state) {
  TokenizeText(state, LongIdentifierList(4998));
}

}  // namespace

BENCHMARK(BM_TokenizeLongInsert)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TokenizeLongSelectList)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
