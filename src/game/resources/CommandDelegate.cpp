/*
 * Translates the data of a successful answer into a typed value on the command, chosen by the
 * command's name. The payload is taken from the member "mValue" of a JSON object. Text that is not
 * such an object, or a name not handled here, leaves the command's ResponseData untouched.
 * Commands going the other way are handed straight to the command service.
 */
#include "game/resources/CommandDelegate.h"

#include <nlohmann/json.hpp>

#include "engine/JsonRead.h"

#include "game/app/QKDebug.h"
#include "game/data/NoticeData.h"
#include "game/data/QKArray.h"
#include "game/data/QKCondition.h"
#include "game/data/QKDictionary.h"
#include "game/data/QKIntValue.h"
#include "game/data/QKMail.h"
#include "game/data/QKStringValue.h"
#include "game/resources/CommandService.h"

namespace game {

namespace {

// The records of {"mValue":[...]}; the element records carry no fields in this build.
template <typename T>
QKArray<T> ReadArray(const nlohmann::json& value) {
    QKArray<T> array;
    // Keeps the number of records and nothing else; a value that is not a list gives an empty
    // array.
    if (value.is_array()) array.mValue.resize(value.size());
    return array;
}

}  // namespace

CommandDelegate::~CommandDelegate() {
    // Clears the pointer only if it still names this object, so destroying an old delegate does
    // not remove a newer one.
    if (Delegate == this) Delegate = nullptr;
}

void CommandDelegate::ExecuteCommand(NetData& nd, const std::string& data) {
    if (data.empty()) return;
    nlohmann::json root;
    std::string error;
    if (!engine::JsonRead::Parse(data, root, error) || !root.is_object()) {
        QKDebug::LogWarning("The answer data of '" + nd.Command + "' is not a JSON object" +
                            (error.empty() ? std::string(".") : ": " + error));
        return;
    }
    const auto value = root.find("mValue");
    // Stands in as null when "mValue" is missing, so the branches below need no separate test. It
    // must live as long as `v`, which may refer to it.
    const nlohmann::json none;
    const nlohmann::json& v = value != root.end() ? *value : none;
    const std::string& c = nd.Command;
    if (c == "findCondition") {
        nd.ResponseData = ReadArray<QKCondition>(v);
    } else if (c == "findDictionaryApi") {
        nd.ResponseData = ReadArray<QKDictionary>(v);
    } else if (c == "findNotice") {
        nd.ResponseData = ReadArray<NoticeData>(v);
    } else if (c == "findMail") {
        nd.ResponseData = ReadArray<QKMail>(v);
    } else if (c == "time") {
        // Accepts the time as text or as a number, keeping a number as its written digits: 1500
        // becomes "1500". Other types give the record's default text.
        QKStringValue text;
        if (v.is_string())
            text.mValue = v.get<std::string>();
        else if (v.is_number())
            text.mValue = v.dump();
        nd.ResponseData = text;
    } else if (c == "checkMail") {
        QKIntValue number;
        // A missing or null value keeps the default number, while a value that cannot be read as
        // one leaves ResponseData unset by this call.
        if (!v.is_null() && !engine::JsonRead::Number(v, number.mValue, error)) {
            QKDebug::LogWarning("The answer of 'checkMail' is refused: " + error);
            return;
        }
        nd.ResponseData = number;
    }
}

void CommandDelegate::AddCommand(const NetData::Ptr& nd) {
    CommandService::Instance().AddExecuteCommand(nd);
}

}  // namespace game
