#pragma once
/// The windowed side of the import engine: its picture maker and its
/// progress boxes.

/// Installs both for the running program.
void InstallComponentImportUi();
