// The event batch: identifiers, authors, the detEvento groups, file names, and the reading of
// stored events and answers.

#include "fiscal/nfe/model/pcneventonfe.h"

#include <gtest/gtest.h>

namespace {

// A key of SP, 2024-01, the CNPJ given, model 65, the series given, number 10 (check digit not
// verified here).
QString chave(const QString &cnpj = QStringLiteral("11222333000181"), int serie = 1, const QString &modelo = QStringLiteral("65"))
{
    // Adds up to 44 digits: 6 + 14 + 2 + 3 + 9 + 1 + 8 + 1. Series 1 becomes 001. Padding does not
    // cut, so a series above 999, or a CNPJ or model of another length, would shift all the fields
    // after it.
    return QStringLiteral("352401") + cnpj + modelo + QString::number(serie).rightJustified(3, QLatin1Char('0'))
        + QStringLiteral("000000010") + QStringLiteral("1") + QStringLiteral("12345678") + QStringLiteral("0");
}

// Generates the batch and returns its text. The result of GerarXML() is ignored, so a test that
// cares about alerts must look at ListaDeAlertas() afterwards.
QString gerar(TEventoNFe &lote)
{
    lote.GerarXML();
    return lote.Gerador().ArquivoFormatoXML();
}

// The identifier is "ID", the 6 digits of the event type, the 44 of the key and the sequence
// padded to at least two: 2 + 6 + 44 + 2 = 54. Sequence 100 needs a third digit and gives 55,
// which must not raise the alert either.
TEST(EventoNFe, IdentificadorPorSequencia)
{
    struct Caso {
        int seq;
        QString sufixo;
        int tamanho;
    } casos[] = {{1, QStringLiteral("01"), 54}, {12, QStringLiteral("12"), 54}, {100, QStringLiteral("100"), 55}};
    for (const Caso &c : casos) {
        TEventoNFe lote;
        // A reference to the event held by the batch, so the Id written during generation can be
        // read through it afterwards.
        TInfEvento &e = lote.Evento.New().InfEvento;
        e.chNFe = chave();
        e.tpEvento = teCCe;
        e.nSeqEvento = c.seq;
        gerar(lote);
        EXPECT_EQ(e.Id, QStringLiteral("ID110110") + chave() + c.sufixo);
        EXPECT_EQ(e.Id.size(), c.tamanho);
        EXPECT_FALSE(lote.Gerador().ListaDeAlertas().join(QString()).contains(QStringLiteral("ID de Evento inválido")));
    }
}

// Setting an empty text selects the standard wording of the correction letter, while other text is
// kept as given. The length is pinned as well, so an accidental edit of the constant is noticed.
TEST(EventoNFe, CondicaoDeUsoPadrao)
{
    TDetEvento d;
    d.SetxCondUso(QString());
    EXPECT_EQ(d.xCondUso().size(), 525);
    EXPECT_EQ(d.xCondUso(), kCondUsoCCe);
    d.SetxCondUso(QStringLiteral("outra"));
    EXPECT_EQ(d.xCondUso(), QStringLiteral("outra"));
}

TEST(EventoNFe, AutorPelaChaveESerieDeCPF)
{
    // series 920 holds a CPF in the CNPJ field: CPF for the issuer's events, CNPJ for a manifestation
    const QString k = chave(QStringLiteral("00012345678909"), 920);
    struct Caso {
        TpcnTpEvento tipo;
        QString esperado;
    } casos[] = {{teCancelamento, QStringLiteral("<CPF>12345678909</CPF>")},
                 {teManifDestConfirmacao, QStringLiteral("<CNPJ>00012345678909</CNPJ>")}};
    for (const Caso &c : casos) {
        TEventoNFe lote;
        TInfEvento &e = lote.Evento.New().InfEvento;
        e.chNFe = k;
        // The punctuation is dropped first, leaving 00012345678909; for the issuer's event the
        // last 11 digits are the CPF, 12345678909. The manifestation keeps all 14 under CNPJ.
        e.CNPJ = QStringLiteral("00.012.345/6789-09"); // the author as 14 digits, a CPF inside
        e.tpEvento = c.tipo;
        e.nSeqEvento = 1;
        const QString x = gerar(lote);
        EXPECT_TRUE(x.contains(c.esperado)) << x.toStdString();
    }
}

// Generates each kind of detEvento group and looks for its fragment; where an object is used
// again, the new text must reflect only the changed fields.
TEST(EventoNFe, GruposDoDetEvento)
{
    TEventoNFe lote;
    TInfEvento &e = lote.Evento.New().InfEvento;
    e.chNFe = chave();
    e.tpEvento = teAtorInteressadoNFe;
    e.nSeqEvento = 1;
    e.detEvento.cOrgaoAutor = 35;
    e.detEvento.verAplic = QStringLiteral("QVR");
    for (const char *d : {"11222333000181", "12345678909", "99888777000100"})
        e.detEvento.autXML.New().CNPJCPF = QString::fromLatin1(d);
    e.detEvento.tpAutorizacao = taNaoPermite;
    // 14 digits give a CNPJ tag and 11 a CPF tag, in the order the entries were added. With
    // tpAutorizacao 0 the conditions of use are left out; with 1, below, they follow it.
    QString x = gerar(lote);
    EXPECT_TRUE(x.contains(QStringLiteral("<autXML><CNPJ>11222333000181</CNPJ></autXML><autXML><CPF>12345678909</CPF>"
                                          "</autXML><autXML><CNPJ>99888777000100</CNPJ></autXML><tpAutorizacao>0")));
    EXPECT_FALSE(x.contains(QStringLiteral("xCondUso")));
    e.detEvento.tpAutorizacao = taPermite;
    x = gerar(lote);
    EXPECT_TRUE(x.contains(QStringLiteral("<tpAutorizacao>1</tpAutorizacao><xCondUso>")));

    // EPEC of an NFC-e without recipient: no dest, still vNF and vICMS; of an NF-e: dest with vST
    TEventoNFe epec;
    TInfEvento &p = epec.Evento.New().InfEvento;
    p.chNFe = chave();
    p.tpEvento = teEPECNFe;
    p.nSeqEvento = 1;
    x = gerar(epec);
    EXPECT_FALSE(x.contains(QStringLiteral("<dest>")));
    EXPECT_TRUE(x.contains(QStringLiteral("<vNF>0.00</vNF><vICMS>0.00</vICMS></detEvento>")));
    // Only the model in the key changes, from 65 to 55, together with the recipient's data; the
    // kind of document is not set anywhere else. The amounts were never assigned and appear as
    // 0.00.
    p.chNFe = chave(QStringLiteral("11222333000181"), 1, QStringLiteral("55"));
    p.detEvento.dest.UF = QStringLiteral("SP");
    p.detEvento.dest.CNPJCPF = QStringLiteral("12345678909");
    x = gerar(epec);
    EXPECT_TRUE(x.contains(QStringLiteral("<dest><UF>SP</UF><CPF>12345678909</CPF><vNF>0.00</vNF><vICMS>0.00</vICMS>"
                                          "<vST>0.00</vST></dest>")));

    // the substitution's author type is always 1
    TEventoNFe subst;
    TInfEvento &s = subst.Evento.New().InfEvento;
    s.chNFe = chave();
    s.tpEvento = teCancSubst;
    s.nSeqEvento = 1;
    // Assigned on purpose to a different author type, to show that the generator does not use the
    // field for this event.
    s.detEvento.tpAutor = taFisco;
    EXPECT_TRUE(gerar(subst).contains(QStringLiteral("<tpAutor>1</tpAutor>")));
}

// Some names start with the batch number and others with the key of the event, so both are filled
// in first. Both kinds of cancellation, manifestation and correction use the number; EPEC and the
// extension request use the key.
TEST(EventoNFe, NomesDeArquivo)
{
    TEventoNFe lote;
    lote.idLote = 42;
    lote.Evento.New().InfEvento.chNFe = chave();
    EXPECT_EQ(lote.ObterNomeArquivo(teCCe), QStringLiteral("42-cce.xml"));
    EXPECT_EQ(lote.ObterNomeArquivo(teCancSubst), QStringLiteral("42-can-eve.xml"));
    EXPECT_EQ(lote.ObterNomeArquivo(teManifDestCiencia), QStringLiteral("42-man-des.xml"));
    EXPECT_EQ(lote.ObterNomeArquivo(teEPECNFe), chave() + QStringLiteral("-ped-epec.xml"));
    EXPECT_EQ(lote.ObterNomeArquivo(tePedProrrog2), chave() + QStringLiteral("-ped-prorr.xml"));
    // An event type with no file name of its own throws instead of returning a generic name.
    EXPECT_THROW(lote.ObterNomeArquivo(teRegistroCTe), EventoException);
}

// The second answer has a CPFDest and the third an event code outside the table, so the loop
// covers the plain case and both variations.
TEST(RetEventoNFe, LoteComTresRespostas)
{
    const QString k = chave();
    QString x = QStringLiteral("<retEnvEvento versao=\"1.00\"><idLote>7</idLote><tpAmb>2</tpAmb><verAplic>A</verAplic>"
                               "<cOrgao>35</cOrgao><cStat>128</cStat><xMotivo>Lote processado</xMotivo>");
    // The sequence goes into both nSeqEvento and the end of the protocol, so answer 3 gets
    // 135000000000003 and a mix-up between answers would show.
    for (int i = 1; i <= 3; ++i)
        x += QStringLiteral("<retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>A</verAplic><cOrgao>35"
                            "</cOrgao><cStat>135</cStat><xMotivo>ok</xMotivo><chNFe>%1</chNFe><tpEvento>%2</tpEvento>"
                            "<nSeqEvento>%3</nSeqEvento>%4<dhRegEvento>2024-01-10T10:00:00-03:00</dhRegEvento>"
                            "<nProt>13500000000000%3</nProt></infEvento></retEvento>")
                 .arg(k, i == 3 ? QStringLiteral("999999") : QStringLiteral("110110"), QString::number(i),
                      i == 2 ? QStringLiteral("<CPFDest>12345678909</CPFDest>") : QString());
    x += QStringLiteral("</retEnvEvento>");
    TRetEventoNFe r;
    r.Leitor().SetArquivo(x);
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.idLote, 7);
    EXPECT_EQ(r.cStat, 128);
    ASSERT_EQ(r.retEvento.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.retEvento[i].RetInfEvento.nSeqEvento, i + 1);
        EXPECT_TRUE(r.retEvento[i].RetInfEvento.XML.contains("<nSeqEvento>" + QByteArray::number(i + 1) + "</nSeqEvento>"));
        // Each item must keep only its own infEvento and not the text of the whole batch.
        EXPECT_EQ(r.retEvento[i].RetInfEvento.XML.count("<infEvento"), 1);
    }
    // The recipient's CPF lands in the field named for the CNPJ; one field serves both tags.
    EXPECT_EQ(r.retEvento[1].RetInfEvento.CNPJDest, QStringLiteral("12345678909"));
    // An unknown event code maps to teNaoMapeado and neither stops the reading nor drops the
    // answer.
    EXPECT_EQ(r.retEvento[2].RetInfEvento.tpEvento, teNaoMapeado);
    EXPECT_EQ(r.retEvento[2].RetInfEvento.nProt, QStringLiteral("135000000000003"));

    // The cStat of a foreign root must not be taken for an answer, and the list stays empty.
    TRetEventoNFe vazio;
    vazio.Leitor().SetArquivo(QStringLiteral("<outro><cStat>1</cStat></outro>"));
    EXPECT_FALSE(vazio.LerXml());
    EXPECT_EQ(vazio.retEvento.Count(), 0);
}

// Writes an event with two authorised parties and reads it back, to show that the second one is
// not lost.
TEST(EventoNFe, LeituraGuardaTodosOsAutXML)
{
    TEventoNFe lote;
    TInfEvento &e = lote.Evento.New().InfEvento;
    e.chNFe = chave();
    e.tpEvento = teAtorInteressadoNFe;
    e.nSeqEvento = 1;
    e.detEvento.autXML.New().CNPJCPF = QStringLiteral("11222333000181");
    e.detEvento.autXML.New().CNPJCPF = QStringLiteral("12345678909");
    QString x = gerar(lote);
    // Cuts away the batch envelope, leaving a lone evento as it would be stored. The chop relies
    // on the text ending exactly with </envEvento>.
    x = x.mid(x.indexOf(QStringLiteral("<evento ")));
    x.chop(QStringLiteral("</envEvento>").size());
    TEventoNFe lido;
    EXPECT_TRUE(lido.LerXMLFromString(x));
    ASSERT_EQ(lido.Evento.Count(), 1);
    const TDetEvento &d = lido.Evento[0].InfEvento.detEvento;
    ASSERT_EQ(d.autXML.Count(), 2);
    EXPECT_EQ(d.autXML[1].CNPJCPF, QStringLiteral("12345678909"));
    EXPECT_EQ(lido.Evento[0].InfEvento.tpEvento, teAtorInteressadoNFe);
    // A stored event without an answer leaves the status at 0.
    EXPECT_EQ(lido.Evento[0].RetInfEvento.cStat, 0);
}

} // namespace
