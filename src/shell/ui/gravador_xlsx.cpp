#include "shell/ui/gravador_xlsx.h"

#include <QFile>
#include <QLocale>
#include <QUuid>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>

namespace funcoes {

QString MensagemGravadorXLSX(int codigo)
{
    switch (lxw_error(codigo)) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED: return QStringLiteral("faltou memória para montar a planilha");
    case LXW_ERROR_CREATING_XLSX_FILE:
        return QStringLiteral("o arquivo não pôde ser criado; verifique se a pasta existe e se há permissão para gravar nela");
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
        return QStringLiteral("o arquivo temporário da planilha não pôde ser gravado; verifique o espaço livre em disco");
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return QStringLiteral("o arquivo não pôde ser gravado por inteiro; verifique o espaço livre em disco");
    default: return QStringLiteral("o gravador de planilhas falhou (código %1)").arg(codigo);
    }
}

QString MensagemCelulaXLSX(int codigo, int linha, int coluna)
{
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    if (codigo == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE && linha >= kLinhasXLSX)
        return QStringLiteral("as linhas passam do limite de %1 de uma planilha; escolha um período menor")
            .arg(br.toString(kLinhasXLSX));
    if (codigo == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE && coluna >= kColunasXLSX)
        return QStringLiteral("as colunas passam do limite de %1 de uma planilha").arg(br.toString(kColunasXLSX));
    if (codigo == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
        return QStringLiteral("o texto da célula %1 passa de 32.767 caracteres, o maior que uma planilha guarda")
            .arg(CelulaXLSX(linha, coluna));
    return QStringLiteral("a célula %1 não pôde ser escrita (código %2 do gravador de planilhas)")
        .arg(CelulaXLSX(std::max(linha, 0), std::max(coluna, 0)))
        .arg(codigo);
}

QString CelulaXLSX(int linha, int coluna)
{
    QString col;
    int c = coluna + 1;
    while (c > 0) {
        col.prepend(QChar(char16_t('A' + (c - 1) % 26)));
        c = (c - 1) / 26;
    }
    return col + QString::number(linha + 1);
}

QString ArquivoAoLadoXLSX(const QString& arquivo)
{
    return arquivo + u'.' + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".gravando");
}

bool PorNoLugarXLSX(const QString& aoLado, const QString& arquivo)
{
    return std::rename(QFile::encodeName(aoLado).constData(), QFile::encodeName(arquivo).constData()) == 0;
}

}  // namespace funcoes
