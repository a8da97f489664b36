// Registering the plug-in's messages and failing with one of them.
#include <stdarg.h>
#include <stdio.h>
#include "velkara/errors.h"
#include "velkara/purefuncs.h"

void RegisterAllErrorMessages(void) {
  for (int i = 1; i < MSG_COUNT; i++) RegisteredErrors[i] = RegisterErrorMessage(ErrorMessageTexts[i]);
}

int ErrorCode(ErrorMessage msg) { return RegisteredErrors[msg]; }

int FailWithString(ErrorMessage msg, const char *arg) {
  SetErrorString(arg ? arg : "");
  return RegisteredErrors[msg];
}

int FailWithNumber(ErrorMessage msg, int arg) {
  SetErrorNumber(arg);
  return RegisteredErrors[msg];
}

int FailWithFormat(ErrorMessage msg, const char *fmt, ...) {
  // The composed argument is bounded: element and attribute names come from
  // outside input, so a long one is cut rather than overrunning anything.
  char text[1024];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  SetErrorString(text);
  return RegisteredErrors[msg];
}
