// Events against the loopback authority: the correction letter and the cancellation with their
// procEventoNFe files, answers matched by key, type and sequence, refusals and the types without a
// schema, and the consultation of a cancelled document.

#include "componente_fixture.h"

#include "fiscal/nfe/component/nfeevento.h"

#include <QDir>
#include <QFile>

using namespace comptest;
using qvrtest::Roteiro;

namespace {

// Sends events for a freshly authorised NFC-e and checks three things together: the status kept in
// each item's `RetInfEvento`, the procEventoNFe bytes or file, and the requests the authority
// double recorded. `autorizada()` comes first in nearly all tests, as it yields the key and leaves
// the protocol in `protocolo`. `cce()` and `cancelamento()` then add an event to the component's
// lists, and the tests send it with the matching call. A `Roteiro` set before sending makes the
// authority refuse, reorder or drop its answer. Requests are counted to show whether something was
// sent again or not at all.
QByteArray lerArquivoEventos(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The n-th evento element of a request, with its namespace.
QByteArray eventoDoPedidoEventos(const QByteArray &xml, int n)
{
    qsizetype p = 0;
    for (int i = 0;; ++i) {
        // The space after the name keeps longer element names that start with evento from
        // matching; the element is expected to carry attributes.
        const qsizetype a = xml.indexOf("<evento ", p);
        if (a < 0)
            return {};
        // The 9 is the length of the closing tag, so the slice ends just after it and the next
        // search starts there.
        const qsizetype f = xml.indexOf("</evento>", a) + 9;
        if (i == n)
            return xml.mid(a, f - a);
        p = f;
    }
}

class Eventos : public Componente {
protected:
    // An authorised NFC-e; its key.
    QString autorizada(int numero = 1001)
    {
        NotaFiscal &n = adicionar(*nfe, numero);
        // An EXPECT, because gtest's ASSERT macros return without a value and do not compile in a
        // function that returns a QString.
        EXPECT_TRUE(nfe->Enviar(1, false, true, false));
        const QString chave = n.NumID();
        protocolo = n.NFe().procNFe.nProt;
        // Closes the note's pending entry, so the event tests start with the authorisation already
        // settled.
        nfe->FecharPendente(chave);
        return chave;
    }
    // Adds the letter to the `CartaCorrecao()` list, which `EnviarCartaCorrecao` sends; the
    // results are read afterwards from `EventoNFe()`. Two letters for one key need different `seq`
    // values, since the sequence is part of the event's identity.
    TInfEvento &cce(const QString &chave, int seq, const QString &texto)
    {
        TInfEvento &e = nfe->CartaCorrecao().CCe.Evento.New().InfEvento;
        e.chNFe = chave;
        e.tpEvento = teCCe;
        e.nSeqEvento = seq;
        e.dhEvento = TDateTime::now();
        e.detEvento.xCorrecao = texto;
        e.detEvento.SetxCondUso(QString());
        return e;
    }
    // Goes straight into the `EventoNFe()` list, to be sent by `EnviarEvento`. `nProt` is the
    // protocol of the note's authorisation, not one of an event, and the sequence is fixed at 1,
    // so calling it twice for a key makes a duplicate.
    TInfEvento &cancelamento(const QString &chave, const QString &nProt)
    {
        TInfEvento &e = nfe->EventoNFe().Evento.New().InfEvento;
        e.chNFe = chave;
        e.tpEvento = teCancelamento;
        e.nSeqEvento = 1;
        e.dhEvento = TDateTime::now();
        e.detEvento.nProt = nProt;
        e.detEvento.xJust = QStringLiteral("Venda desfeita a pedido do cliente");
        return e;
    }
    void SetUp() override
    {
        // The base must run first: `nfe` and `dir`, used below, belong to it.
        Componente::SetUp();
        nfe->Configuracoes().Arquivos().Salvar = true;
        nfe->Configuracoes().Arquivos().PathEvento = dir.filePath(QStringLiteral("eventos"));
    }
    QString protocolo;
};

TEST_F(Eventos, CartaDeCorrecaoRegistrada)
{
    const QString chave = autorizada();
    // Drops the authorisation request, so that the single request counted below is the event's.
    aut->limparPedidos();
    // texts already escaped in the XML must reach the file as they were signed
    cce(chave, 1, QStringLiteral("Endereco do destinatario: Rua A & B <fundos>"));
    ASSERT_TRUE(nfe->EnviarCartaCorrecao(7));
    TInfEventoCollectionItem &item = nfe->EventoNFe().Evento[0];
    // The Id is ID, the type, the key and the sequence in two digits: 2 + 6 + 44 + 2 = 54
    // characters. The file name below uses the same parts without the prefix.
    EXPECT_EQ(item.InfEvento.Id, QStringLiteral("ID110110") + chave + QStringLiteral("01"));
    EXPECT_EQ(item.RetInfEvento.cStat, 135);
    EXPECT_FALSE(item.RetInfEvento.nProt.isEmpty());

    const auto pedidos = aut->pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].servico, "evento");
    // This is the status recorded for the request as a whole; the event's own, 135, was read from
    // its item above.
    EXPECT_EQ(pedidos[0].cStat, 128);
    EXPECT_EQ(comptest::errosEsquema(pedidos[0].xml, QStringLiteral("envCCe_v1.00.xsd")), QString());
    EXPECT_EQ(comptest::errosAssinatura(eventoDoPedidoEventos(pedidos[0].xml, 0), QStringLiteral("infEvento")), QString());

    const QString arquivo = item.RetInfEvento.NomeArquivo;
    EXPECT_TRUE(arquivo.endsWith(QStringLiteral("/110110") + chave + QStringLiteral("01-procEventoNFe.xml")))
        << arquivo.toStdString();
    const QByteArray proc = lerArquivoEventos(arquivo);
    ASSERT_FALSE(proc.isEmpty());
    EXPECT_EQ(proc, item.RetInfEvento.XML);
    EXPECT_EQ(comptest::errosEsquema(proc, QStringLiteral("procCCeNFe_v1.00.xsd")), QString());
    EXPECT_EQ(comptest::errosAssinatura(proc, QStringLiteral("infEvento")), QString());
    // Escaped exactly once: a second pass would give &amp;amp; and break the signature too.
    EXPECT_TRUE(proc.contains("Rua A &amp; B &lt;fundos&gt;"));
    // the signature sent and the answer received
    EXPECT_TRUE(proc.contains(eventoDoPedidoEventos(pedidos[0].xml, 0)));
    EXPECT_TRUE(proc.contains("<nProt>" + item.RetInfEvento.nProt.toLatin1() + "</nProt>"));

    // the stored file reads back into the model
    TEventoNFe lido;
    ASSERT_TRUE(lido.LerXML(arquivo));
    ASSERT_EQ(lido.Evento.Count(), 1);
    EXPECT_EQ(lido.Evento[0].InfEvento.chNFe, chave);
    EXPECT_EQ(lido.Evento[0].InfEvento.tpEvento, teCCe);
    EXPECT_EQ(lido.Evento[0].InfEvento.detEvento.xCorrecao, QStringLiteral("Endereco do destinatario: Rua A & B <fundos>"));
    EXPECT_EQ(lido.Evento[0].RetInfEvento.cStat, 135);
    EXPECT_EQ(lido.Evento[0].RetInfEvento.nProt, item.RetInfEvento.nProt);
    EXPECT_FALSE(lido.Evento[0].signature.SignatureValue.isEmpty());
}

TEST_F(Eventos, RespostasPorChaveTipoESequencia)
{
    const QString chave = autorizada();
    cce(chave, 1, QStringLiteral("Primeira correcao do endereco"));
    cce(chave, 2, QStringLiteral("Segunda correcao do endereco"));
    Roteiro r;
    // The answers come back in reverse, so pairing them by position would give the first letter
    // the answer of sequence 2.
    r.tipo = Roteiro::Tipo::OrdemInversa;
    r.servico = "evento";
    aut->roteiro(r);
    ASSERT_TRUE(nfe->EnviarCartaCorrecao(8));
    for (int i = 0; i < 2; ++i) {
        TInfEventoCollectionItem &item = nfe->EventoNFe().Evento[i];
        EXPECT_EQ(item.RetInfEvento.cStat, 135);
        EXPECT_EQ(item.RetInfEvento.nSeqEvento, i + 1);
        const QByteArray proc = item.RetInfEvento.XML;
        EXPECT_EQ(comptest::errosAssinatura(proc, QStringLiteral("infEvento")), QString()) << i;
        // In the answer the sequence is followed directly by dhRegEvento, which the event sent
        // does not have, so this text can only match the answer's part. With the check on Primeira
        // or Segunda below, it shows that request and answer in one proc belong together.
        EXPECT_TRUE(proc.contains("<nSeqEvento>" + QByteArray::number(i + 1) + "</nSeqEvento><dhRegEvento>")) << i;
        EXPECT_TRUE(proc.contains(i == 0 ? "Primeira" : "Segunda")) << i;
    }
    EXPECT_NE(nfe->EventoNFe().Evento[0].RetInfEvento.NomeArquivo, nfe->EventoNFe().Evento[1].RetInfEvento.NomeArquivo);
}

TEST_F(Eventos, CancelamentoMudaAConsulta)
{
    const QString chave = autorizada();
    cancelamento(chave, protocolo);
    ASSERT_TRUE(nfe->EnviarEvento(9));
    TInfEventoCollectionItem &item = nfe->EventoNFe().Evento[0];
    EXPECT_EQ(item.RetInfEvento.cStat, 135);
    const QByteArray proc = item.RetInfEvento.XML;
    EXPECT_EQ(comptest::errosEsquema(proc, QStringLiteral("procEventoCancNFe_v1.00.xsd")), QString());
    EXPECT_EQ(comptest::errosAssinatura(proc, QStringLiteral("infEvento")), QString());
    const auto pedidos = aut->pedidos();
    // The list was not cleared here and still begins with the authorisation, so the event is the
    // last request.
    EXPECT_EQ(comptest::errosEsquema(pedidos.back().xml, QStringLiteral("envEventoCancNFe_v1.00.xsd")), QString());

    // the authority now answers the consultation as cancelled
    TNFeConsulta &c = nfe->WebServices().Consulta();
    c.SetNFeChave(chave);
    c.Executar();
    EXPECT_EQ(c.cStat, 101);

    // a second cancellation of the same sequence is a duplicate
    nfe->EventoNFe().Evento.Clear();
    cancelamento(chave, protocolo);
    // True although the event is refused: the return value tells that the batch was answered, and
    // each event's outcome has to be read from its own `cStat`.
    ASSERT_TRUE(nfe->EnviarEvento(10));
    EXPECT_EQ(nfe->EventoNFe().Evento[0].RetInfEvento.cStat, 573);
    EXPECT_TRUE(nfe->EventoNFe().Evento[0].RetInfEvento.XML.isEmpty());
}

TEST_F(Eventos, RecusadoGuardaStatusSemArquivo)
{
    const QString chave = autorizada();
    Roteiro r;
    r.tipo = Roteiro::Tipo::Rejeitar;
    r.servico = "evento";
    r.cStat = 494;
    r.xMotivo = QStringLiteral("Rejeicao: Chave de Acesso inexistente");
    aut->roteiro(r);
    cce(chave, 1, QStringLiteral("Correcao de teste recusada"));
    ASSERT_TRUE(nfe->EnviarCartaCorrecao(11));
    TInfEventoCollectionItem &item = nfe->EventoNFe().Evento[0];
    EXPECT_EQ(item.RetInfEvento.cStat, 494);
    EXPECT_EQ(item.RetInfEvento.xMotivo, r.xMotivo);
    EXPECT_TRUE(item.RetInfEvento.XML.isEmpty());
    EXPECT_TRUE(item.RetInfEvento.NomeArquivo.isEmpty());
    // QDir lists nothing for a folder that does not exist, so this holds whether or not the events
    // folder was created.
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("eventos"))).entryList({QStringLiteral("*-procEventoNFe.xml")},
                                                                        QDir::Files)
                    .isEmpty());
}

TEST_F(Eventos, TipoSemEsquemaNaoEnvia)
{
    const QString chave = autorizada();
    aut->limparPedidos();
    nfe->NotasFiscais().Clear();
    TInfEvento &e = nfe->EventoNFe().Evento.New().InfEvento;
    // Characters 21 and 22 of the key hold the model, after state (2), year and month (4) and CNPJ
    // (14). Swapping them turns the NFC-e's 65 into 55 and leaves the rest alone.
    e.chNFe = chave.left(20) + QStringLiteral("55") + chave.mid(22); // an NF-e: the national service exists
    e.tpEvento = teRegistroCTe;
    e.nSeqEvento = 1;
    e.dhEvento = TDateTime::now();
    const QString msg = falha([&] { nfe->EnviarEvento(12); });
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Falha na validação da Mensagem do Evento: "))) << msg.toStdString();
    EXPECT_TRUE(msg.contains(QStringLiteral("Schema do Evento não foi definido")));
    EXPECT_EQ(aut->pedidos().size(), 0u);
}

TEST_F(Eventos, CancelamentoComRespostaPerdida)
{
    const QString chave = autorizada();
    Roteiro r;
    r.tipo = Roteiro::Tipo::ResetDepois; // registered, the answer never arrives
    r.servico = "evento";
    aut->roteiro(r);
    ASSERT_TRUE(nfe->Cancelamento(QStringLiteral("Venda desfeita a pedido do cliente"), 3));
    // One event request only: with its answer lost, the status and protocol below were recovered
    // by asking about the note, not by sending the cancellation again.
    EXPECT_EQ(aut->pedidosDe("evento"), 1);
    TInfEventoCollectionItem &item = nfe->EventoNFe().Evento[0];
    EXPECT_EQ(item.RetInfEvento.cStat, 135);
    EXPECT_FALSE(item.RetInfEvento.nProt.isEmpty());
    const QByteArray proc = lerArquivoEventos(item.RetInfEvento.NomeArquivo);
    ASSERT_FALSE(proc.isEmpty());
    EXPECT_EQ(comptest::errosEsquema(proc, QStringLiteral("procEventoCancNFe_v1.00.xsd")), QString());
    EXPECT_EQ(comptest::errosAssinatura(proc, QStringLiteral("infEvento")), QString());

    // cancelled already: taken from the consultation, nothing sent (the second call fills the list
    // anew, so the first event is kept by value)
    const QString protocolo = item.RetInfEvento.nProt;
    ASSERT_TRUE(nfe->Cancelamento(QStringLiteral("Venda desfeita a pedido do cliente"), 4));
    EXPECT_EQ(aut->pedidosDe("evento"), 1);
    EXPECT_EQ(nfe->EventoNFe().Evento[0].RetInfEvento.nProt, protocolo);
}

TEST_F(Eventos, CancelamentoComConexaoDerrubada)
{
    const QString chave = autorizada();
    Roteiro r;
    r.tipo = Roteiro::Tipo::ResetAntes;
    r.servico = "evento";
    aut->roteiro(r);
    // Here the connection falls before the event is registered, so there is no cancellation to
    // recover and the call must fail rather than report success.
    const QString msg = falha([&] { nfe->Cancelamento(QStringLiteral("Venda desfeita a pedido do cliente"), 5); });
    EXPECT_FALSE(msg.trimmed().isEmpty());
    EXPECT_TRUE(msg.contains(QStringLiteral("código"))) << msg.toStdString();
    // The dropped request still counts as one, which shows it was not repeated, and the note
    // remains authorised.
    EXPECT_EQ(aut->pedidosDe("evento"), 1);
    EXPECT_TRUE(aut->autorizada(chave));
}

TEST_F(Eventos, LoteVazioRecusado)
{
    // The empty list is refused with an exception, before there is an event to sign or send.
    EXPECT_EQ(falha([&] { nfe->EnviarEvento(1); }), QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
}

} // namespace
