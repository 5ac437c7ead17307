// The CF-e query's refusals and the portal's answers cut at their markers, on pages made to the
// portal's element ids and markers (normal, cancelled, the three portal errors).
#include "invoicing/sat/consulta_cfe.h"

#include <gtest/gtest.h>

using namespace consultacfe;

namespace {

// Eleven groups of four digits, 44 in all, but 54 characters with the dashes. The length check
// must therefore count digits only.
const QString kChave44 = QStringLiteral("3526-0108-7232-1800-0186-5990-0000-4019-0000-1234-5678");

// Builds a page with text before the table and after the closing marker, so a cut that is too wide
// shows up. The two variants end their answer with different markers, and the indents and CRLF
// breaks are there to be coped with.
QString paginaResposta(bool cancelado)
{
    QStringList l{QStringLiteral("<html><body><form id=\"form1\">"),
                  QStringLiteral("<div id=\"cabecalho\">Consulta CF-e</div>"),
                  QStringLiteral("  <TABLE cellSpacing=0 cellPadding=0 align=center border=0>"),
                  QStringLiteral("<TR><TD>CNPJ: 08.723.218/0001-86</TD></TR>"),
                  QStringLiteral("<TR><TD>Extrato No. 000123</TD></TR>"),
                  QStringLiteral("</TABLE>")};
    if (cancelado) {
        l << QStringLiteral("<span id=\"conteudo_lblCfeCancelamento\">CF-e CANCELADO em 02/01/2026</span>")
          << QStringLiteral("  <DIV style=\"FONT-WEIGHT: bold\"></DIV></DIV><BR>");
    } else {
        l << QStringLiteral("<DIV>&nbsp; </DIV><BR>");
    }
    l << QStringLiteral("<div id=\"rodape\">Rodapé do portal</div>") << QStringLiteral("</form></body></html>");
    return l.join(QStringLiteral("\r\n"));
}

}  // namespace

TEST(ConsultaCFeFerramenta, KeyAndCaptchaAreCheckedBeforeSending)
{
    // The first two keys have 43 and 45 digits, one either side of the limit. A captcha of blanks
    // counts as missing and does not ask for the field to be cleared, while one of the wrong
    // length does.
    struct Caso { QString chave; const char* captcha; const char* mensagem; const char* campo; bool limpar; } casos[] = {
        {kChave44.left(kChave44.size() - 1), "AB12", "A chave deve conter 44 (quarenta e quatro) caracteres!", "chave", true},
        {kChave44 + QStringLiteral("1"), "AB12", "A chave deve conter 44 (quarenta e quatro) caracteres!", "chave", true},
        {kChave44, "  ", "Captcha não informado!", "captcha", false},
        {kChave44, "AB1", "Captcha deve conter 4 (quatro) caracteres!", "captcha", true},
    };
    for (const auto& k : casos) {
        const auto r = ConferirConsulta(k.chave, QString::fromLatin1(k.captcha));
        // The assertion stops the test here, since the lines below dereference the result.
        ASSERT_TRUE(r.has_value()) << k.captcha;
        EXPECT_EQ(r->mensagem, QString::fromUtf8(k.mensagem));
        EXPECT_EQ(r->campo, QString::fromLatin1(k.campo));
        EXPECT_EQ(r->limpar, k.limpar);
    }
    EXPECT_EQ(ChaveCFe(kChave44).size(), 44);
    // An empty result means the query may be sent.
    EXPECT_FALSE(ConferirConsulta(kChave44, QStringLiteral("AB12")).has_value());
}

TEST(ConsultaCFeFerramenta, PortalErrorsBecomeTheirMessages)
{
    struct Caso { const char* pagina; const char* mensagem; } casos[] = {
        {"<p>O texto digitado não confere com o texto exibido na imagem.</p>", "Captcha digitado ncorretamente!"},
        {"<p>Chave de acesso inválida.</p>", "Chave de acesso inválida!"},
        {"<p>Cupom temporariamente indisponível</p>", "Cupom temporariamente ndisponível, consulte mais tarde."},
    };
    for (const auto& k : casos) {
        const QString texto = TextoHtml(QString::fromUtf8(k.pagina));
        // Comparing the whole list also proves that one page does not set off a second message.
        EXPECT_EQ(ErrosPortal(texto), QStringList{QString::fromUtf8(k.mensagem)});
        EXPECT_FALSE(EhResposta(texto));
    }
}

TEST(ConsultaCFeFerramenta, AnswersAreCutAtTheirMarkersAndShownAsText)
{
    const QString normal = CortarResposta(paginaResposta(false));
    // The page has align=center and an indent before the tag, so the cut drops the indent and also
    // changes the alignment to left.
    EXPECT_TRUE(normal.startsWith(QStringLiteral("<TABLE cellSpacing=0 cellPadding=0 align=left border=0>")));
    EXPECT_TRUE(normal.endsWith(QStringLiteral("<DIV>&nbsp; </DIV><BR>")));
    EXPECT_FALSE(normal.contains(QStringLiteral("rodape")));
    const QString texto = TextoHtml(normal);
    // The answer is recognised from the text of the whole page, before any cut.
    EXPECT_TRUE(EhResposta(TextoHtml(paginaResposta(false))));
    // The page title is gone with the cut, the tags with the conversion, and the closing nbsp
    // leaves no trailing blank or line.
    EXPECT_EQ(texto, QStringLiteral("CNPJ: 08.723.218/0001-86\nExtrato No. 000123"));
    EXPECT_FALSE(Cancelado(texto));

    const QString cancelado = CortarResposta(paginaResposta(true));
    EXPECT_TRUE(cancelado.endsWith(QStringLiteral("<DIV style=\"FONT-WEIGHT: bold\"></DIV></DIV><BR>")));
    EXPECT_FALSE(cancelado.contains(QStringLiteral("rodape")));
    // The cancellation notice sits between the table and the closing marker, so the cut has to run
    // past the end of the table to keep it.
    EXPECT_TRUE(Cancelado(TextoHtml(cancelado)));
    // Without the opening table there is nothing to cut, and the result is empty rather than the
    // whole page.
    EXPECT_TRUE(CortarResposta(QStringLiteral("<html><body>sem tabela</body></html>")).isEmpty());
}
