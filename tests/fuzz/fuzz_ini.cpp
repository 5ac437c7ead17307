// The INI reader on any bytes: loading and every read must never crash nor hang.
#include "platform/inifile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    TMemIniFile ini;
    ini.LoadFromText(QString::fromUtf8(reinterpret_cast<const char *>(dados), qsizetype(tamanho)));
    for (const QString &secao : ini.ReadSections()) {
        for (const QString &chave : ini.ReadSection(secao)) {
            ini.ReadString(secao, chave, QString());
            ini.ReadInteger(secao, chave, 0);
            ini.ReadInt64(secao, chave, 0);
            ini.ReadBool(secao, chave, false);
            ini.ReadFloat(secao, chave, 0.0);
        }
        ini.ReadSectionValues(secao);
    }
    ini.ToText();
    return 0;
}
