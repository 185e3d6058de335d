/*
 * Routes the library's test and internal error reports to ExpectedReports, then runs the tests.
 */
#include <gmock/gmock.h>

#include "support/Reports.h"

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  Tarn::_debug::setTestHandler(Tarn::Testing::ExpectedReports::receive);
  Tarn::_debug::setInternalErrorHandler(Tarn::Testing::ExpectedReports::receive);
  return RUN_ALL_TESTS();
}
