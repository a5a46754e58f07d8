# Windows build: filled in with the DLL.
