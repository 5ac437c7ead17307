// The CT-e event and voiding prints: texts by event type, the pairing with the loaded CT-e, file
// names, the "," of the EPEC values whatever the locale, the issuer of the voiding and its footer.
#include "apoio_dacte.h"

#include "../apoio_danfe.h"
#include "fiscal/print/dacte/dactelayouts.h"
#include "fiscal/print/danfe/formatos.h"
#include "platform/report/relatorio.h"

#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace apoiodacte;
using cte::TCTe;

namespace {

// Gives a registered production event for the CT-e. Tests change only the fields they are about,
// and the fixed dates keep the printed text the same from run to run.
TEventoCTeImpressao eventoCTe(const TCTe& c, TpcnTpEvento tipo, int seq = 1)
{
    TEventoCTeImpressao e;
    e.chave = danfe::digitos(c.infCTe.Id);
    // The Id joins "ID", the event type code, the key and the sequence padded to two digits, so
    // sequence 2 ends in "02". Two events of one type for one CT-e therefore differ only at the
    // end.
    e.Id = QStringLiteral("ID") + TpEventoToStr(tipo) + e.chave + QStringLiteral("%1").arg(seq, 2, 10, QLatin1Char('0'));
    e.tpAmbiente = taProducao;
    e.dhEvento = TDateTime::encodeDateTime(2026, 1, 16, 9, 0, 0);
    e.tpEvento = tipo;
    e.nSeqEvento = seq;
    e.cStat = 135;
    e.xMotivo = QStringLiteral("Evento registrado e vinculado a CT-e");
    e.retnProt = QStringLiteral("135260000099999");
    e.dhRegEvento = TDateTime::encodeDateTime(2026, 1, 16, 9, 0, 5);
    return e;
}

// Joins the texts of all pages with line breaks, so a search matches inside one printed text and
// not across two neighbours.
QString tudoEventoCTe(const std::shared_ptr<report::Relatorio>& r) { return report::gerar(*r).textos().join(u'\n'); }

TEST(DACTeEvento, TextosPorTipo)
{
    auto c = conhecimento();
    RIDOzCTeDACTeRL d;
    struct Caso {
        TpcnTpEvento tipo;
        QString titulo, detalhe, linha;
    };
    // Each case gives the title, the caption of the detail box and one line expected in it. A type
    // with no fixed line of its own leaves the last one empty.
    const QList<Caso> casos = {
        {teCCe, QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA"), QStringLiteral("CONDIÇÕES DE USO"), QStringLiteral("III - a data de emissão ou de saída.")},
        {teCancelamento, QStringLiteral("CANCELAMENTO"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("Chave do CTe Cancelado    : ")},
        {teMultiModal, QStringLiteral("REGISTROS DO MULTIMODAL"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("Registro : REG1")},
        {tePrestDesacordo, QStringLiteral("PRESTAÇÃO DE SERVIÇO EM DESACORDO"), QStringLiteral("JUSTIFICATIVA"), QStringLiteral("servico nao prestado")},
        {teGTV, QStringLiteral("INFORMAÇÕES DA GTV"), QStringLiteral("INFORMAÇÕES DO GTV"), QString()},
        {teComprEntrega, QStringLiteral("COMPROVANTE DE ENTREGA"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("Latitude : -23,550520")},
        {teCancComprEntrega, QStringLiteral("CANCELAMENTO DO COMPROVANTE DE ENTREGA"), QStringLiteral("DESCRIÇÃO"),
         QStringLiteral("Protocolo do Evento Cancelado: 999")},
        {teCancPrestDesacordo, QStringLiteral("CANCELAMENTO PRESTAÇÃO DE SERVIÇO EM DESACORDO"), QStringLiteral("DESCRIÇÃO"),
         QStringLiteral("Protocolo do Evento de Prestação Cancelado: ")},
    };
    for (const Caso& k : casos) {
        // Each event gets the same extra fields whatever its type, so the layout has to choose by
        // type which of them to print.
        TEventoCTeImpressao e = eventoCTe(*c, k.tipo);
        e.xRegistro = QStringLiteral("REG1");
        e.xOBS = QStringLiteral("servico nao prestado");
        // Printed with six decimals and a comma: -23.55052 becomes "-23,550520".
        e.latitude = -23.55052;
        e.nProtCE = QStringLiteral("999");
        // The null CT-e is deliberate: title and detail must come from the event alone, with no
        // document loaded.
        const QString t = tudoEventoCTe(dacte::MontarEventoCTe(e, nullptr, d));
        EXPECT_TRUE(t.contains(k.titulo)) << k.titulo.toStdString();
        EXPECT_TRUE(t.contains(k.detalhe)) << k.titulo.toStdString();
        // Any text contains an empty string, so the check would prove nothing for a case without a
        // line.
        if (!k.linha.isEmpty()) {
            EXPECT_TRUE(t.contains(k.linha)) << k.titulo.toStdString();
        }
        // The events are built for production, so the homologation notice must be absent whatever
        // the type.
        EXPECT_FALSE(t.contains(QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL")));
    }
    // a type outside the table prints the detail box only in homologation, with the design caption
    TEventoCTeImpressao e = eventoCTe(*c, teRegistroCTe);
    // "CONDICÕES", without the cedilla, is the caption of the design; the correction letter's own
    // is "CONDIÇÕES". The spelling here has to stay, as it is what tells the two apart.
    EXPECT_FALSE(tudoEventoCTe(dacte::MontarEventoCTe(e, nullptr, d)).contains(QStringLiteral("CONDICÕES DE USO")));
    e.tpAmbiente = taHomologacao;
    const QString t = tudoEventoCTe(dacte::MontarEventoCTe(e, nullptr, d));
    EXPECT_TRUE(t.contains(QStringLiteral("CONDICÕES DE USO")));
    EXPECT_TRUE(t.contains(QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL")));
}

TEST(DACTeEvento, CancelamentoSemCTeECCeComCorrecoes)
{
    auto c = conhecimento();
    RIDOzCTeDACTeRL d;
    TEventoCTeImpressao e = eventoCTe(*c, teCancelamento);
    auto r = dacte::MontarEventoCTe(e, nullptr, d);
    const report::Documento doc = report::gerar(*r);
    // With no CT-e the document and payer bands are left out altogether instead of being printed
    // empty, while the key still appears because the event carries it.
    EXPECT_FALSE(doc.paginas[0].bandas.contains(QStringLiteral("rlbCTe")));
    EXPECT_FALSE(doc.paginas[0].bandas.contains(QStringLiteral("rlbTomador")));
    EXPECT_TRUE(doc.textos().join(u' ').contains(danfe::digitos(c->infCTe.Id)));
    EXPECT_EQ(r->titulo, QStringLiteral("Evento: 000.000.001"));

    TEventoCTeImpressao cce = eventoCTe(*c, teCCe);
    // Three corrections with numbered fields and values. The checks below take the field from row
    // 3 and the value from row 2, so a print that stopped at the first correction would fail.
    for (int i = 1; i <= 3; ++i)
        cce.infCorrecao << TInfCorrecaoCTeImpressao{QStringLiteral("ide"), QStringLiteral("campo%1").arg(i), QStringLiteral("valor%1").arg(i), i};
    // The temporary report lives until the end of this statement, long enough for gerar; the
    // resulting page model is kept by value. This time the CT-e is passed, so the payer band and
    // the issuer's name are expected.
    const report::Documento dc = report::gerar(*dacte::MontarEventoCTe(cce, c.get(), d));
    const QStringList corr = dc.paginas[0].textosDaBanda(QStringLiteral("rlbCorrecao"));
    for (const QString& x : {QStringLiteral("campo3"), QStringLiteral("valor2"), QStringLiteral("3")}) EXPECT_TRUE(corr.contains(x)) << x.toStdString();
    EXPECT_TRUE(dc.paginas[0].bandas.contains(QStringLiteral("rlbTomador")));
    EXPECT_TRUE(dc.textos().contains(c->Emit.xNome));
}

TEST(DACTeEvento, EPECComVirgulaEmQualquerLocale)
{
    // A default-constructed QLocale takes the current default, which is kept here to be put back
    // later.
    const QLocale antes;
    // US English writes a decimal point, so a layout that followed the default locale would print
    // "1234.50" and fail the checks.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    auto c = conhecimento();
    RIDOzCTeDACTeRL d;
    TEventoCTeImpressao e = eventoCTe(*c, teEPEC);
    e.vICMS = Currency::fromString(u"1234.5");
    e.vTPrest = Currency::fromString(u"10");
    const QString t = tudoEventoCTe(dacte::MontarEventoCTe(e, nullptr, d));
    // The default locale is shared by the whole process, so it is restored as soon as the text
    // exists; later tests would otherwise run under the US one.
    QLocale::setDefault(antes);
    // Two decimals, a comma and no thousands separator: 1234.5 becomes "1234,50" and 10 becomes
    // "10,00".
    EXPECT_TRUE(t.contains(QStringLiteral("Valor do ICMS      : 1234,50"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Valor da Prestação : 10,00")));
}

TEST(DACTeEvento, PareamentoEArquivos)
{
    auto a = conhecimento(), b = conhecimento(QStringLiteral("cte-aereo"));
    CTeTeste comp;
    // Only a is loaded; b serves just to lend its key to the second event. Events are matched with
    // documents by key, so the first and third find their CT-e and the second does not.
    comp.conhecimentos = {a.get()};
    // The first and third share key and type and differ in sequence, which is enough to give them
    // different Ids and so different files.
    comp.eventos = {eventoCTe(*a, teCCe, 1), eventoCTe(*b, teCancelamento, 1), eventoCTe(*a, teCCe, 2)};
    RIDOzCTeDACTeRL d;
    d.SetVIRaCTE(&comp);
    QTemporaryDir dir;
    d.SetPathPDF(dir.path());
    d.ImprimirEVENTOPDF();
    const QStringList arquivos = d.ArquivoPDF().split(QStringLiteral("\r\n"));
    // ASSERT stops the test here, since the lines below index the list.
    ASSERT_EQ(arquivos.size(), 3);
    EXPECT_EQ(arquivos[0], dir.path() + u'/' + danfe::digitos(comp.eventos[0].Id) + QStringLiteral("-procEventoCTe.pdf"));
    // the first event with its CT-e: the key's barcode and the PDF title; the second has none loaded
    EXPECT_EQ(apoiodanfe::barras(arquivos[0]).trimmed(), danfe::digitos(a->infCTe.Id));
    EXPECT_EQ(apoiodanfe::infoPdf(arquivos[0], QStringLiteral("Title")), dacte::TituloPDF(*a));
    // No barcode is drawn when the event's CT-e isn't loaded, although the event itself has the
    // key.
    EXPECT_TRUE(apoiodanfe::barras(arquivos[1]).trimmed().isEmpty());
    EXPECT_FALSE(apoiodanfe::textoPdf(arquivos[1]).contains(QStringLiteral("TOMADOR DO SERVIÇO")));
}

TEST(DACTeInutilizacao, FaixaEmitenteERodape)
{
    auto c = conhecimento();
    CTeTeste comp;
    // The Id has two uses: its digits name the PDF, and a non-empty value makes InutCTe() return
    // the record instead of null.
    comp.inut.IDInutilizacao = QStringLiteral("ID351234567800019557001000000010000000015");
    comp.inut.cUF = 35, comp.inut.ano = 24, comp.inut.Modelo = 57, comp.inut.Serie = 1;
    comp.inut.nCTIni = 10, comp.inut.nCTFin = 15, comp.inut.cStat = 102;
    comp.inut.xMotivo = QStringLiteral("Inutilizacao de numero homologado");
    comp.inut.xJust = QStringLiteral("Falha no sistema de emissao");
    RIDOzCTeDACTeRL d;
    d.SetVIRaCTE(&comp);
    // With the system name cleared and a user set, the footer still prints the user part, " -
    // maria".
    d.Sistema.clear();
    d.Usuario = QStringLiteral("maria");
    // The CT-e is passed straight to the layout, since the component has none loaded; it only
    // supplies the issuer's data.
    auto r = dacte::MontarInutilizacaoCTe(comp.inut, c.get(), d);
    const QString t = report::gerar(*r).textos().join(u'\n');
    // The range prints as first and last number, 10 and 15, joined by "a".
    EXPECT_TRUE(t.contains(QStringLiteral("10 a 15")));
    EXPECT_TRUE(t.contains(QStringLiteral("NÚMERAÇÃO INUTILIZADA")));
    EXPECT_TRUE(t.contains(c->Emit.xNome));
    EXPECT_TRUE(t.contains(QStringLiteral(" - maria")));
    // without a CT-e the issuer's captions stand alone; an empty footer names the system
    d.Usuario.clear();
    const report::Documento sem = report::gerar(*dacte::MontarInutilizacaoCTe(comp.inut, nullptr, d));
    EXPECT_TRUE(sem.textos().contains(QStringLiteral("NOME / RAZÃO SOCIAL")));
    EXPECT_FALSE(sem.textos().contains(c->Emit.xNome));
    // The expected name is read from a newly built report object, so the check follows the class
    // default instead of repeating its text.
    EXPECT_TRUE(sem.textos().contains(RIDOzDFeReport().Sistema));
    QTemporaryDir dir;
    d.SetPathPDF(dir.path());
    // Runs the full path through the component, again with no CT-e: the file takes the digits of
    // the Id plus "-procInutCTe.pdf", and the title is read back from the PDF itself.
    d.ImprimirINUTILIZACAOPDF();
    EXPECT_EQ(d.ArquivoPDF(), dir.path() + QStringLiteral("/351234567800019557001000000010000000015-procInutCTe.pdf"));
    EXPECT_TRUE(apoiodanfe::textoPdf(d.ArquivoPDF()).contains(QStringLiteral("INUTILIZAÇÃO DE NUMERAÇÃO DO CT-E")));
}

}  // namespace
