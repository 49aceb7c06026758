#pragma once
/// Makes the print list's Outsourcer command open the outsourcing dialog.
/// Call once while the services are wired.
void InstallOutsourcingDialog();
