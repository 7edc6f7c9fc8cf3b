#include "lex/token_kind.h"

#include <array>

namespace {

constexpr std::array<const char*, 104> kNames = {
    "nilT",         "idT",       "intT",    "realT",      "stringT",     "errorT",
    "endlineT",     "endfileT",  "commaT",  "leftpT",     "rightpT",     "ekvT",
    "dotT",         "asterixT",  "binaryT", "bitT",       "byteT",       "counterT",
    "currencyT",    "datetimeT", "doubleT", "guidT",      "longT",       "longbinaryT",
    "longtextT",    "shortT",    "singleT", "textT",      "valueT",      "addT",
    "allT",         "alterT",    "andT",    "anyT",       "asT",         "ascT",
    "avgT",         "betweenT",  "byT",     "columnT",    "constraintT", "countT",
    "createT",      "databaseT", "deleteT", "descT",      "disallowT",   "distinctT",
    "distinctrowT", "dropT",     "eqvT",    "existT",     "foreignT",    "fromT",
    "groupT",       "havingT",   "ignoreT", "impT",       "inT",         "indexT",
    "innerT",       "insertT",   "intoT",   "isT",        "joinT",       "keyT",
    "leftT",        "likeT",     "maxT",    "minT",       "modT",        "notT",
    "nullT",        "onT",       "optionT", "orT",        "orderT",      "owneraccessT",
    "parametersT",  "percentT",  "pivotT",  "primaryT",   "procedureT",  "referencesT",
    "rightT",       "selectT",   "setT",    "someT",      "stdevT",      "stdevpT",
    "sumT",         "tableT",    "topT",    "transformT", "unionT",      "uniqueT",
    "updateT",      "valuesT",   "varT",    "varpT",      "viewT",       "whereT",
    "withT",        "xorT",
};

}  // namespace

const char* TokenKindName(TokenKind kind) {
  if (kind < 0 || static_cast<std::size_t>(kind) >= kNames.size()) return "?";
  return kNames[static_cast<std::size_t>(kind)];
}
