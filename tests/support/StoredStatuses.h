#pragma once
// The fake service's answers to the read a status change makes before it
// writes (what is stored now, against what the rows show): the statuses the
// fake list's rows show, and an internet unit's from a map, as stored; a
// component's as a row made only of its id shows them (none).
#include "tests/support/FakeAdLists.h"
#include "tests/support/FakeWsBackend.h"

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

inline void AnswerStoredStatusesAsShown(FakeWsBackend& service, const FakeAdLists& lists,
                                        std::map<int32_t, int32_t> unitStatuses = {})
{
    service.answerBy = [&lists, unitStatuses](const std::string& sql, std::string& xml) {
        static const std::regex print(
            "^SELECT (?:ID|PREPRINTINFOID) AS COL1, PRODSTATUSID AS COL2 FROM (?:AOADINFO|KV_PREPRINTINFO) WHERE "
            "\\w+ IN \\(([\\d,]+)\\)$");
        static const std::regex internet("^SELECT CAMPAIGNUNITID AS COL1, STATUSID AS COL2 FROM KV_INTERNETADINFO "
                                         "WHERE CAMPAIGNID IN \\([\\d,]+\\) AND CAMPAIGNUNITID IN \\(([\\d,]+)\\)$");
        std::smatch m;
        const bool isPrint = std::regex_match(sql, m, print);
        if (!isPrint && !std::regex_match(sql, m, internet))
            return false;
        std::vector<std::vector<std::pair<std::string, std::string>>> rows;
        std::stringstream ids(m[1].str());
        for (std::string id; std::getline(ids, id, ',');)
        {
            if (!isPrint)
            {
                const auto found = unitStatuses.find(std::stoi(id));
                rows.push_back({{"COL1", id}, {"COL2", std::to_string(found == unitStatuses.end() ? 0 : found->second)}});
                continue;
            }
            for (size_t row = 0; row < lists.printRows.size(); ++row)
            {
                const auto field = lists.printRows[row].fields.find(PrintAdField::AdId);
                const auto status = lists.statusIds.find(static_cast<int>(row));
                if (field == lists.printRows[row].fields.end() || field->second != wxString(id))
                    continue;
                rows.push_back({{"COL1", id}});
                // A row without a status reads as a NULL one: no column.
                if (status != lists.statusIds.end())
                    rows.back().push_back({"COL2", std::to_string(status->second)});
            }
        }
        xml = ResultXml(rows);
        return true;
    };
}

inline void AnswerStoredComponentsWithoutStatus(FakeWsBackend& service)
{
    service.answerBy = [](const std::string& sql, std::string& xml) {
        static const std::regex read("^SELECT GRAPHICADLOGOID AS COL1, STATUSID AS COL2, FILESTATUS AS COL3 FROM "
                                     "KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID IN \\(([\\d,]+)\\)$");
        std::smatch m;
        if (!std::regex_match(sql, m, read))
            return false;
        std::vector<std::vector<std::pair<std::string, std::string>>> rows;
        std::stringstream ids(m[1].str());
        for (std::string id; std::getline(ids, id, ',');)
            rows.push_back({{"COL1", id}});
        xml = ResultXml(rows);
        return true;
    };
}
