#pragma once
/// Marker base of the program's process-wide objects. Each such class has its
/// own static Instance() and a way for tests to reset it.
class CSingleton
{
};
