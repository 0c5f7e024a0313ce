// Keeps the system library non-empty until the utility routines land.
namespace tv_placeholder { int unused = 0; }
