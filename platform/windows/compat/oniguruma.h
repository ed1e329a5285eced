// The Windows build has no regular-expression library yet (search/regex_line.cpp
// is replaced by regex_unavailable.cpp): only the record types the search keeps.
#pragma once

struct re_pattern_buffer;
typedef struct re_pattern_buffer regex_t;
struct OnigMatchParamStruct;
typedef struct OnigMatchParamStruct OnigMatchParam;
struct OnigRegion {
  int allocated;
  int num_regs;
  int* beg;
  int* end;
};
