#pragma once
/// The main window as the print-ad list sees it.
class IPrintListHost;
IPrintListHost& MainFramePrintListHost();
