// Placeholder translation unit so that the connection library target has a
// source until its classes land.
namespace CorvaneSpace { namespace marlix_detail { int version() { return 1; } } }
