// A DLL named like a system library but exporting none of its functions,
// planted beside a program to prove the binder never picks it up.
extern "C" __declspec(dllexport) int plantedLibrary() { return 1; }
