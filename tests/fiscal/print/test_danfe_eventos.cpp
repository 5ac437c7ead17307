// The NF-e event print and the voiding print: texts by event type, the four lines of the conditions
// of use, the correction continued across pages, the pairing of events with documents, file names,
// PDF information and the key's barcode.
#include "apoio_danfe.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/print/danfe/danferl.h"
#include "fiscal/print/danfe/formatos.h"
#include "platform/report/pintor.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace apoiodanfe;
using namespace report;

namespace {

// Builds a registered event for the document n. The key is the digits of the note's own ID, which
// is what later lets the print pair the event with that note. xJust, xCorrecao, chNFeRef,
// destCNPJCPF and vNF are left untouched, so a caller that needs one of them printed sets it
// afterwards.
TEventoNFeImpressao evento(const TNFe& n, TpcnTpEvento tipo, int seq = 1)
{
    TEventoNFeImpressao e;
    e.chNFe = danfe::digitos(n.infNFe.ID);
    // The sequence is padded to two digits, so a second letter ends in 02. With type, key and
    // sequence in a row, the digits of this ID also give the event's PDF its file name.
    e.ID = QStringLiteral("ID") + TpEventoToStr(tipo) + e.chNFe + QStringLiteral("%1").arg(seq, 2, 10, QLatin1Char('0'));
    e.tpAmb = taHomologacao;
    e.dhEvento = TDateTime::encodeDateTime(2026, 1, 16, 9, 0, 0);
    e.tpEvento = tipo;
    e.nSeqEvento = seq;
    e.versaoEvento = QStringLiteral("1.00");
    e.cStat = 135;
    e.xMotivo = QStringLiteral("Evento registrado e vinculado a NF-e");
    e.nProt = QStringLiteral("135260000099999");
    e.dhRegEvento = TDateTime::encodeDateTime(2026, 1, 16, 9, 0, 5);
    return e;
}

QString tudoDanfeEventos(const Documento& d) { return d.textos().join(u' '); }

TEST(DANFeEvento, CondicoesDeUsoEmQuatroLinhas)
{
    const QStringList l = CondicoesDeUsoEmLinhas(kCondicoesDeUsoCCe).split(u'\n');
    ASSERT_EQ(l.size(), 4);
    EXPECT_TRUE(l[0].endsWith(QStringLiteral("relacionado com:")));
    EXPECT_TRUE(l[1].startsWith(QStringLiteral("I - as variaveis")));
    // A colon alone must not break the line: the one in "relacionado com:" ends the first line,
    // while the one in "tais como:" stays inside the second. The third and fourth lines keep the
    // space before their numeral.
    EXPECT_TRUE(l[1].contains(QStringLiteral("tais como: base")));
    EXPECT_TRUE(l[1].endsWith(QStringLiteral("prestacao")));
    EXPECT_TRUE(l[2].startsWith(QStringLiteral(" II - ")));
    EXPECT_TRUE(l[3].startsWith(QStringLiteral(" III - ")));
}

TEST(DANFeEvento, TextosPorTipo)
{
    auto n = documento(QStringLiteral("nfe-autorizada"));
    RIDOzNFeDANFeRL d;
    // bandas must be on the first page for that event type and semBandas must not; a band in
    // neither list is left unchecked, as rlbCondUso is for teCancSubst.
    struct Caso { TpcnTpEvento tipo; const char* titulo; QStringList bandas, semBandas; };
    const QList<Caso> casos = {
        {teCCe, "CARTA DE CORREÇÃO ELETRÔNICA", {QStringLiteral("rlbCondUso"), QStringLiteral("rlbCorrecao")}, {QStringLiteral("rlbJustificativa")}},
        {teCancelamento, "CANCELAMENTO DE NF-E", {QStringLiteral("rlbJustificativa")}, {QStringLiteral("rlbCondUso"), QStringLiteral("rlbCorrecao")}},
        {teCancSubst, "CANCELAMENTO DE NF-E POR SUBSTITUIÇÃO", {QStringLiteral("rlbJustificativa")}, {QStringLiteral("rlbCorrecao")}},
        {teManifDestCiencia, "CIÊNCIA DA EMISSÃO/OPERAÇÃO", {QStringLiteral("rlbJustificativa")}, {QStringLiteral("rlbCondUso")}},
        {teEPECNFe, "EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA - EPEC", {QStringLiteral("rlbCondUso")}, {QStringLiteral("rlbCorrecao"), QStringLiteral("rlbJustificativa")}},
    };
    for (const Caso& c : casos) {
        TEventoNFeImpressao e = evento(*n, c.tipo);
        // The optional fields are filled for every type alike, so a band that stays out does so
        // because of the type and not for want of text: the EPEC has a justification here and
        // still prints no rlbJustificativa.
        e.xJust = QStringLiteral("Justificativa de teste do evento");
        e.xCorrecao = QStringLiteral("primeira parte;segunda parte");
        e.chNFeRef = QStringLiteral("35260112345678000195550010000099991000000011");
        e.destCNPJCPF = n->Dest.CNPJCPF;
        e.vNF = n->Total.ICMSTot.vNF;
        const Documento doc = gerar(*MontarEventoNFe(e, n.get(), d));
        const PaginaModelo& pg = doc.paginas[0];
        EXPECT_TRUE(pg.textos().contains(QString::fromUtf8(c.titulo))) << c.titulo;
        for (const QString& b : c.bandas) EXPECT_TRUE(pg.bandas.contains(b)) << c.titulo << " " << b.toStdString();
        for (const QString& b : c.semBandas) EXPECT_FALSE(pg.bandas.contains(b)) << c.titulo << " " << b.toStdString();
        const QString t = tudoDanfeEventos(doc);
        EXPECT_TRUE(t.contains(QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL")));
        EXPECT_TRUE(t.contains(TpEventoToStr(c.tipo)));
        EXPECT_TRUE(t.contains(QStringLiteral("135 - Evento registrado")));
        EXPECT_TRUE(t.contains(n->Emit.xNome));
        if (c.tipo == teCCe) {
            // textosDaBanda returns a list, so contains compares whole texts: the semicolon in
            // xCorrecao has to have split the correction into two texts, with the semicolon itself
            // gone.
            EXPECT_TRUE(pg.textosDaBanda(QStringLiteral("rlbCorrecao")).contains(QStringLiteral("primeira parte")));
            EXPECT_TRUE(pg.textosDaBanda(QStringLiteral("rlbCorrecao")).contains(QStringLiteral("segunda parte")));
        }
        if (c.tipo == teCancSubst) EXPECT_TRUE(pg.textosDaBanda(QStringLiteral("rlbJustificativa")).contains(e.chNFeRef));
        if (c.tipo == teEPECNFe) EXPECT_TRUE(t.contains(QStringLiteral("Valor da Nota   : ") + danfe::dinheiro(e.vNF)));
    }
    // without the NF-e: no emitter or recipient; authority 0 prints the key's state
    TEventoNFeImpressao e = evento(*n, teCCe);
    // evento() sets no authority, so the state printed here comes from the first two digits of the
    // key; the check for 35 holds only while the fixture's key begins with 35.
    const Documento sem = gerar(*MontarEventoNFe(e, nullptr, d));
    EXPECT_FALSE(sem.paginas[0].bandas.contains(QStringLiteral("rlbEmitente")));
    EXPECT_TRUE(sem.paginas[0].textosDaBanda(QStringLiteral("rlbEvento")).contains(QStringLiteral("35")));
}

TEST(DANFeEvento, CorrecaoLongaContinuaNaPagina2)
{
    auto n = documento(QStringLiteral("nfe-autorizada"));
    TEventoNFeImpressao e = evento(*n, teCCe);
    QStringList partes;
    for (int i = 1; i <= 90; ++i) partes << QStringLiteral("linha de correcao %1").arg(i);
    e.xCorrecao = partes.join(u';');
    RIDOzNFeDANFeRL d;
    const Documento doc = gerar(*MontarEventoNFe(e, n.get(), d));
    ASSERT_GE(doc.quantidadePaginas(), 2);
    const QStringList t = doc.textos();
    // count on a list compares whole texts, so number 1 does not also count 10 to 19. One hit at
    // the start, in the middle and at the end shows that the page break neither drops nor repeats
    // those parts.
    for (int i : {1, 45, 90}) EXPECT_EQ(int(t.count(QStringLiteral("linha de correcao %1").arg(i))), 1) << i;
    EXPECT_TRUE(doc.paginas.back().bandas.contains(QStringLiteral("rlbCorrecao")));
}

TEST(DANFeEvento, ArquivosEPareamento)
{
    QTemporaryDir dir;
    NFeTeste nfe;
    auto a = documento(QStringLiteral("nfe-autorizada")), b = documento(QStringLiteral("nfe-simples"));
    nfe.notas = {a.get(), b.get()};
    nfe.eventos = {evento(*a, teCCe), evento(*b, teCancelamento)};
    TEventoNFeImpressao solto = evento(*a, teCCe, 2);
    // evento() composed both the key and the ID from a's key, so both are replaced: the key to
    // match neither document, the ID because the file name is taken from it.
    solto.chNFe = QStringLiteral("35260199999999000199550010000000011000000019");
    solto.ID = QStringLiteral("ID11011035260199999999000199550010000000011000000019") + QStringLiteral("01");
    nfe.eventos.push_back(solto);
    RIDOzNFeDANFeRL d;
    d.SetVIRaNFe(&nfe);
    d.SetPathPDF(dir.path());
    d.ImprimirEVENTOPDF();
    // ArquivoPDF gives the files written by the last print as one string, in the order of the
    // events, with a CR LF between the names.
    const QStringList arquivos = d.ArquivoPDF().split(QStringLiteral("\r\n"));
    ASSERT_EQ(arquivos.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(arquivos[i], dir.filePath(danfe::digitos(nfe.eventos[size_t(i)].ID) + QStringLiteral("-procEventoNFe.pdf")));
    EXPECT_EQ(infoPdf(arquivos[0], QStringLiteral("Title")), QStringLiteral("Evento - Nota fiscal nº ") + danfe::numeroAgrupado(a->Ide.nNF));
    EXPECT_TRUE(textoPdf(arquivos[1]).contains(b->Dest.xNome));       // paired with its own document
    EXPECT_FALSE(textoPdf(arquivos[2]).contains(QStringLiteral("EMITENTE")));  // no document matches
    EXPECT_EQ(infoPdf(arquivos[2], QStringLiteral("Title")), QString());
    EXPECT_TRUE(barras(arquivos[1]).split(u'\n').contains(nfe.eventos[1].chNFe));
    // a stream with a document: its event
    QBuffer buf;
    // The event of b is the cancellation, so its title must turn up in the stream. The buffer goes
    // in unopened, and its bytes are then saved because textoPdf reads from a file name.
    d.ImprimirEVENTOPDF(&buf, b.get());
    QFile f(dir.filePath(QStringLiteral("s.pdf")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(buf.data());
    f.close();
    EXPECT_TRUE(textoPdf(f.fileName()).contains(QStringLiteral("CANCELAMENTO DE NF-E")));
    // the voiding
    nfe.inut.ID = QStringLiteral("ID35261234567800019555001000000010000000015");
    // These fields repeat what the ID above spells out: 35 the state, 26 the year, fourteen digits
    // of CNPJ, model 55, series 001, then 000000010 and 000000015 as the first and last numbers.
    nfe.inut.cUF = 35;
    nfe.inut.tpAmb = taHomologacao;
    nfe.inut.ano = 26;
    nfe.inut.Modelo = 55;
    nfe.inut.Serie = 1;
    nfe.inut.nNFIni = 10;
    nfe.inut.nNFFin = 15;
    nfe.inut.cStat = 102;
    nfe.inut.xMotivo = QStringLiteral("Inutilizacao de numero homologado");
    nfe.inut.nProt = QStringLiteral("135260000077777");
    nfe.inut.xJust = QStringLiteral("Falha do sistema na numeracao");
    d.Sistema.clear();
    d.Usuario = QStringLiteral("maria");
    d.ImprimirINUTILIZACAOPDF();
    EXPECT_EQ(d.ArquivoPDF(), dir.filePath(danfe::digitos(nfe.inut.ID) + QStringLiteral("-procInutNFe.pdf")));
    const QString t = textoPdf(d.ArquivoPDF());
    EXPECT_TRUE(t.contains(QStringLiteral("10 a 15")));
    EXPECT_TRUE(t.contains(QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL")));
    EXPECT_TRUE(t.contains(QStringLiteral("maria")));
    EXPECT_EQ(infoPdf(d.ArquivoPDF(), QStringLiteral("Title")), QStringLiteral("Inutilização"));
    // With both names set they are joined by " - "; the print above was made with Sistema empty
    // and had to show the user all the same.
    d.Sistema = QStringLiteral("QVR 1.0");
    EXPECT_TRUE(tudoDanfeEventos(gerar(*MontarInutilizacaoNFe(nfe.inut, d))).contains(QStringLiteral("QVR 1.0 - maria")));
}

// The event and its registration in one zone: the registration the authority stamped in its own offset
// is shown on the event's clock, so a letter never reads as registered before it was made.
TEST(DANFeEvento, EventoERegistroNoMesmoFuso)
{
    auto n = documento(QStringLiteral("nfe-autorizada"));
    RIDOzNFeDANFeRL d;
    struct C { int fusoRegistro; const char* hora; };
    // The three readings are one instant, 18:51:13 UTC: 15:51:13 at three hours behind and
    // 14:51:13 at four. The event was made at 15:51:11 at minus three, so the registration has to
    // print as 15:51:13 in each case, two seconds later.
    const C casos[] = {{0, "18:51:13"}, {-3 * 3600, "15:51:13"}, {-4 * 3600, "14:51:13"}};
    for (const C& c : casos) {
        SCOPED_TRACE(c.fusoRegistro);
        TEventoNFeImpressao e = evento(*n, teCCe);
        e.dhEvento = TDateTime::encodeDateTime(2026, 1, 16, 15, 51, 11).withOffset(-3 * 3600);
        e.dhRegEvento = TDateTime::encodeDateTime(2026, 1, 16, 0, 0, 0).addSecs(QTime::fromString(QLatin1String(c.hora)).msecsSinceStartOfDay() / 1000)
                            .withOffset(c.fusoRegistro);
        const Documento doc = gerar(*MontarEventoNFe(e, n.get(), d));
        const QStringList t = doc.paginas[0].textosDaBanda(QStringLiteral("rlbEvento"));
        EXPECT_TRUE(t.contains(QStringLiteral("16/01/2026 15:51:11"))) << t.join(u'|').toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("16/01/2026 15:51:13"))) << t.join(u'|').toStdString();
    }
}

}  // namespace
