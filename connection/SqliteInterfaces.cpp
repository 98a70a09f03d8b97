#include "connection/ConnectionI.h"
#include "connection/ResultSetI.h"
#include "connection/StatementI.h"

// The interfaces' destructors are their key functions: defined here, so their
// vtables and type information live in this library alone.
namespace CorvaneSpace {

ResultSetI::~ResultSetI() = default;
StatementI::~StatementI() = default;
ConnectionI::~ConnectionI() = default;

}  // namespace CorvaneSpace
