/*
 * Builds field declarations on top of registries::CampoTexto; the look-up and the Sim/Não builders
 * both start from the plain builder, so the editor and its case rule are set in one place.
 */
#include "finance/fixed/campos_fixas.h"

#include "registries/cadastros/cadastros.h"

namespace Fixas {

using registries::CampoDeclarado;
using registries::Editor;

CampoDeclarado CampoFixa(const char* coluna, const char* rotulo, Editor editor)
{
    CampoDeclarado c = registries::CampoTexto(QString::fromLatin1(coluna), QString::fromUtf8(rotulo));
    c.editor = editor;
    // Text and memo keep the case setting CampoTexto gave them; with another editor it is turned
    // off, so codes and choices keep their case.
    if (editor != Editor::Texto && editor != Editor::Memo) c.maiusculas = false;
    return c;
}

CampoDeclarado CodigoFixa(const char* coluna, const char* rotulo, const char* nome, const char* tabela, const char* titulo)
{
    CampoDeclarado c = CampoFixa(coluna, rotulo, Editor::CodigoNome);
    c.pesquisa = {QString::fromLatin1(tabela), QStringLiteral("codigo"), QStringLiteral("nome"), QStringLiteral("nome, codigo"),
                  QStringLiteral("1 = 1"), QString::fromUtf8(titulo)};
    // The captions stand in the order of the "nome, codigo" list above.
    c.pesquisa.descricoes = {QStringLiteral("Nome"), QStringLiteral("Código")};
    c.colunaNome = QString::fromLatin1(nome);
    return c;
}

CampoDeclarado SimNaoFixa(const char* coluna, const char* rotulo)
{
    CampoDeclarado c = CampoFixa(coluna, rotulo, Editor::Escolhas);
    c.escolhas = {{QStringLiteral("S"), QStringLiteral("Sim")}, {QStringLiteral("N"), QStringLiteral("Não")}};
    return c;
}

}  // namespace Fixas
