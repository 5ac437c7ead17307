// A document is never issued twice: lost answers, duplicates and numbers held under another key are
// consulted instead of sent again; one enviNFe per key reaches the authority each time.

#include "componente_fixture.h"

#include <chrono>

using namespace comptest;
using qvrtest::Roteiro;
using namespace std::chrono_literals;

namespace {

// Scripts a fault at the loopback authority, sends a note through the component, then compares the
// requests the authority counted, the journal entry and the note in memory. A scripted fault is
// used up by one request of its service and later requests get a normal answer, so faults must be
// set before the call they should hit. Clearing the request log resets the counts but keeps
// pending faults and the notes already authorised. Several tests send twice: the first call leaves
// an entry in the journal, and the second shows how that entry decides between consulting and
// sending.
class Recuperacao : public Componente {
protected:
    // Queues one fault, by default on the authorisation service and without delay. The delay is
    // passed along with Atrasar, where it has to exceed the client's time-out for the answer to be
    // lost.
    void roteiro(Roteiro::Tipo t, const std::string &servico = "autorizacao", std::chrono::milliseconds atraso = 0ms)
    {
        Roteiro r;
        r.tipo = t;
        r.servico = servico;
        r.atraso = atraso;
        aut->roteiro(r);
    }
    // Checks that the note ended authorised in both places: status 100 in memory, and in the
    // journal a processed document that fits the schema and whose signature verifies.
    void autorizadaNoDiario(NotaFiscal &n)
    {
        EXPECT_EQ(n.cStat(), 100);
        const QByteArray proc = nfe->Diario().NFeProc(n.NumID());
        ASSERT_FALSE(proc.isEmpty());
        EXPECT_EQ(comptest::errosEsquema(proc, QStringLiteral("procNFe_v4.00.xsd")), QString());
        EXPECT_EQ(comptest::errosAssinatura(proc), QString());
    }
};

// In every case the authority has the note but the client gets no usable answer. Enviar must still
// succeed, with one send and one consultation.
TEST_F(Recuperacao, RespostaPerdidaEConsultada)
{
    struct Caso {
        const char *nome;
        Roteiro::Tipo tipo;
        std::chrono::milliseconds atraso;
    } casos[] = {
        {"tempo esgotado depois de guardar", Roteiro::Tipo::Atrasar, kAlemDoTempoLimite},
        {"conexão cortada depois de ler", Roteiro::Tipo::ResetDepois, 0ms},
        {"resposta ilegível", Roteiro::Tipo::Malformado, 0ms},
        // an answer that names another key tells nothing of this note: neither sent nor refused
        {"protocolo de outra chave", Roteiro::Tipo::OutraChave, 0ms},
    };
    int numero = 3000;
    for (const Caso &c : casos) {
        // The list is emptied so the next send carries just the new note; references to earlier
        // notes must not be used after this.
        nfe->NotasFiscais().Clear();
        aut->limparPedidos();
        // Each case gets its own number, 3001 to 3004, so no note meets one authorised by an
        // earlier case.
        NotaFiscal &n = adicionar(*nfe, ++numero);
        roteiro(c.tipo, "autorizacao", c.atraso);
        const QString erro = falha([&] { EXPECT_TRUE(nfe->Enviar(numero, false, true)); });
        EXPECT_TRUE(erro.isEmpty()) << c.nome << ": " << qPrintable(erro);
        EXPECT_EQ(aut->enviosDaChave(n.NumID()), 1) << c.nome;
        EXPECT_EQ(aut->pedidosDe("consulta"), 1) << c.nome;
        autorizadaNoDiario(n);
    }
}

TEST_F(Recuperacao, DuplicidadeEhAutorizada)
{
    NotaFiscal &n = adicionar(*nfe, 3101);
    n.Assinar();
    // Registers the note as if an earlier send had succeeded. Signing comes first because the key
    // and the digest are taken from the signed note; with the same digest the authority holds this
    // very document.
    aut->registrarAutorizada(n.NumID(), n.NFe().Emit.CNPJCPF, 65, 1, 3101, n.NFe().signature.DigestValue);
    ASSERT_TRUE(nfe->Enviar(1, false, true));
    EXPECT_EQ(aut->pedidosDe("consulta"), 1);
    autorizadaNoDiario(n);
}

TEST_F(Recuperacao, ConexaoRecusadaNaoConsultaEReenviaOsMesmosBytes)
{
    NotaFiscal &n = adicionar(*nfe, 3201);
    roteiro(Roteiro::Tipo::ResetAntes);
    const QString primeira = falha([&] { nfe->Enviar(1, false, true); });
    EXPECT_FALSE(primeira.isEmpty());
    // reset before the authority read anything: consulted (217), the key may be sent again
    EXPECT_FALSE(aut->autorizada(n.NumID()));
    // Read before the second send, so the comparison is with what the first attempt recorded.
    const QByteArray enviados = nfe->Diario().XMLEnviado(n.NumID());
    aut->limparPedidos();
    ASSERT_TRUE(nfe->Enviar(1, false, true));
    const auto pedidos = aut->pedidos();
    ASSERT_FALSE(pedidos.empty());
    // Compares from the NFe element onwards, since what precedes it in the stored text need not
    // appear inside the request. The retry must reuse the signed document and not build a new one.
    EXPECT_TRUE(pedidos.back().xml.contains(enviados.mid(enviados.indexOf("<NFe"))));
    autorizadaNoDiario(n);
}

// With both the answer and the consultation lost, the outcome is unknown: the call fails, and the
// entry has to stay open so the key is not treated as free.
TEST_F(Recuperacao, ConsultaFalhandoDeixaAEntradaAberta)
{
    NotaFiscal &n = adicionar(*nfe, 3301);
    roteiro(Roteiro::Tipo::Atrasar, "autorizacao", kAlemDoTempoLimite);
    roteiro(Roteiro::Tipo::Atrasar, "consulta", kAlemDoTempoLimite);
    const QString erro = falha([&] { nfe->Enviar(1, false, true); });
    EXPECT_TRUE(erro.contains(QStringLiteral("12002"))) << qPrintable(erro);
    TEntradaDiario e;
    ASSERT_TRUE(nfe->Diario().Ler(n.NumID(), e));
    EXPECT_TRUE(e.Aberta());

    // the next send consults first and finds it authorised: nothing is sent again
    aut->limparPedidos();
    ASSERT_TRUE(nfe->Enviar(1, false, true));
    // The log was cleared after the first attempt, so zero here means the second call settled the
    // note by its consultation alone.
    EXPECT_EQ(aut->enviosDaChave(n.NumID()), 0);
    EXPECT_EQ(aut->pedidosDe("consulta"), 1);
    autorizadaNoDiario(n);
}

TEST_F(Recuperacao, DocumentoRegeradoComOutraChave)
{
    // The third argument is the note's numeric code, which is part of the key: same number 3401
    // with another code gives another key.
    NotaFiscal &n = adicionar(*nfe, 3401, 11111111);
    roteiro(Roteiro::Tipo::Atrasar, "autorizacao", kAlemDoTempoLimite);
    roteiro(Roteiro::Tipo::ResetAntes, "consulta");
    falha([&] { nfe->Enviar(1, false, true); });
    // Copied now, because clearing the list below ends the life of the note it comes from.
    const QString primeira = n.NumID();

    // the caller rebuilds the sale's document: same number, another code, another key
    nfe->NotasFiscais().Clear();
    NotaFiscal &m = adicionar(*nfe, 3401, 22222222);
    m.Assinar();
    ASSERT_NE(m.NumID(), primeira);
    aut->limparPedidos();
    // The open entry for the same number is consulted before anything is sent. It turns out
    // authorised, so the call fails naming the first key, and that key's processed document is now
    // in the journal.
    const QString erro = falha([&] { nfe->Enviar(1, false, true); });
    EXPECT_TRUE(erro.contains(primeira)) << qPrintable(erro);
    EXPECT_EQ(aut->pedidosDe("autorizacao"), 0);
    EXPECT_FALSE(nfe->Diario().NFeProc(primeira).isEmpty());
}

TEST_F(Recuperacao, NumeroJaAutorizadoComOutraChave539)
{
    NotaFiscal &n = adicionar(*nfe, 3501, 33333333);
    ASSERT_TRUE(nfe->Enviar(1, false, true));
    const QString autorizada = n.NumID();
    // Closing the entry takes away the local check, so the conflict has to be found by the
    // authority.
    nfe->FecharPendente(autorizada);

    // the journal was closed, so nothing stops the send: the authority answers 539
    nfe->NotasFiscais().Clear();
    NotaFiscal &m = adicionar(*nfe, 3501, 44444444);
    const QString erro = falha([&] { nfe->Enviar(2, false, true); });
    EXPECT_TRUE(erro.contains(autorizada)) << qPrintable(erro);
    // The new note must not take over the protocol of the key that really holds the number.
    EXPECT_TRUE(m.NFe().procNFe.nProt.isEmpty());
}

TEST_F(Recuperacao, ConsumoIndevidoEncerraSemOutroPedido)
{
    adicionar(*nfe, 3601);
    roteiro(Roteiro::Tipo::ConsumoIndevido);
    const QString erro = falha([&] { nfe->Enviar(1, false, true); });
    EXPECT_TRUE(erro.contains(QStringLiteral("Consumo Indevido"))) << qPrintable(erro);
    // One request in total: this refusal is final, and a consultation after it would only add to
    // the excess use being refused.
    EXPECT_EQ(aut->pedidos().size(), 1u);
}

TEST_F(Recuperacao, ImpressaoQueFalhaDeixaONFeProcNoDisco)
{
    ImpressaoGravada impressao;
    impressao.falhar = true;
    nfe->DANFE = &impressao;
    NotaFiscal &n = adicionar(*nfe, 3701);
    // The second argument asks for printing. The print error reaches the caller, but the
    // authorised document must already be in the journal by then.
    EXPECT_FALSE(falha([&] { nfe->Enviar(1, true, true); }).isEmpty());
    EXPECT_EQ(impressao.impressas.size(), 1);
    autorizadaNoDiario(n);
    // The printer object is local to this test while nfe belongs to the fixture, so the pointer is
    // cleared before the object goes away.
    nfe->DANFE = nullptr;
}

TEST_F(Recuperacao, DuasInstanciasNaoTratamAMesmaChave)
{
    RIDOzNFe consultas;
    configurar(consultas);
    NotaFiscal &a = adicionar(*nfe, 3801);
    a.Assinar();
    // A second instance with the same configuration holds the key's lock, standing in for another
    // process at work on the same note.
    ASSERT_TRUE(consultas.Diario().Travar(a.NumID()));
    const QString erro = falha([&] { nfe->Enviar(1, false, true); });
    EXPECT_TRUE(erro.contains(QStringLiteral("outra instância"))) << qPrintable(erro);
    // The lock is checked before any traffic, so not even a consultation goes out; once it is
    // released the same send succeeds.
    EXPECT_EQ(aut->pedidos().size(), 0u);
    consultas.Diario().Destravar(a.NumID());
    EXPECT_TRUE(nfe->Enviar(1, false, true));
}

} // namespace

namespace {

TEST_F(Recuperacao, ReciboPerdidoEhConsultadoNaProximaChamada)
{
    RIDOzNFe nfe55;
    configurar(nfe55, moNFe);
    NotaFiscal &n = adicionar(nfe55, 3901);
    Roteiro r;
    r.servico = "retautorizacao";
    r.tipo = Roteiro::Tipo::Atrasar;
    r.atraso = kAlemDoTempoLimite;
    aut->roteiro(r);
    // With the last argument false the authority answers with a receipt, and the result is fetched
    // by a second request. Only that second request is lost here, so the journal must keep the
    // receipt.
    EXPECT_FALSE(falha([&] { nfe55.Enviar(30, false, false); }).isEmpty());
    TEntradaDiario e;
    ASSERT_TRUE(nfe55.Diario().Ler(n.NumID(), e));
    EXPECT_EQ(e.Estado, kEstadoRecibo);
    EXPECT_FALSE(e.Recibo.isEmpty());

    aut->limparPedidos();
    // A new batch number is passed, but the stored receipt is followed up first: one result query,
    // no new authorisation request, and the note ends authorised.
    ASSERT_TRUE(nfe55.Enviar(31, false, false));
    EXPECT_EQ(aut->pedidosDe("autorizacao"), 0);
    EXPECT_EQ(aut->pedidosDe("retautorizacao"), 1);
    EXPECT_EQ(n.cStat(), 100);
    EXPECT_FALSE(nfe55.Diario().NFeProc(n.NumID()).isEmpty());
}

TEST_F(Recuperacao, ErroHttpSemDocumentoGuardado)
{
    NotaFiscal &n = adicionar(*nfe, 3951);
    Roteiro r;
    r.servico = "autorizacao";
    r.tipo = Roteiro::Tipo::Http500;
    aut->roteiro(r);
    EXPECT_FALSE(falha([&] { nfe->Enviar(1, false, true); }).isEmpty());
    EXPECT_EQ(aut->pedidosDe("consulta"), 1);
    TEntradaDiario e;
    ASSERT_TRUE(nfe->Diario().Ler(n.NumID(), e));
    // The consultation found nothing at the authority, so the entry is closed as not received
    // instead of being left uncertain.
    EXPECT_EQ(e.Estado, kEstadoNaoRecebido);
    // not received: the key goes out again
    ASSERT_TRUE(nfe->Enviar(1, false, true));
    // The log is not cleared in this test: one failed send plus one retry make 2.
    EXPECT_EQ(aut->enviosDaChave(n.NumID()), 2);
    EXPECT_EQ(n.cStat(), 100);
}

} // namespace

namespace {

TEST_F(Recuperacao, TLSRecusadoNaoSaiNemConsulta)
{
    NotaFiscal &n = adicionar(*nfe, 3971);
    // a server the station does not trust: the request cannot have left
    nfe->SSL().SetArquivoCA(QString::fromStdString(certs().otherCert));
    // The handshake fails against the wrong CA, so no request is recorded. The outcome is certain,
    // and the entry is closed as not sent without a consultation.
    const QString erro = falha([&] { nfe->Enviar(1, false, true); });
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(aut->pedidos().size(), 0u);
    TEntradaDiario e;
    ASSERT_TRUE(nfe->Diario().Ler(n.NumID(), e));
    EXPECT_EQ(e.Estado, kEstadoNaoEnviado);
    EXPECT_FALSE(e.Aberta());
    const QByteArray antes = nfe->Diario().XMLEnviado(n.NumID());

    nfe->SSL().SetArquivoCA(QString::fromStdString(certs().caCert));
    ASSERT_TRUE(nfe->Enviar(1, false, true));
    EXPECT_EQ(aut->pedidosDe("consulta"), 0);
    const auto pedidos = aut->pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    // Only the NFe element is compared: the retry must carry the document signed the first time.
    EXPECT_TRUE(pedidos[0].xml.contains(ExtrairElementoNFe(antes)));
    EXPECT_EQ(n.cStat(), 100);
}

} // namespace

namespace {

// The sale's number goes as the batch of its NFC-e: a new number for the sale waits until the key
// sent before is settled, so the sale is authorised once.
TEST_F(Recuperacao, VendaComRespostaEConsultaPerdidasAutorizadaUmaVez)
{
    // Passed as the batch number in each send of this sale; it links notes 4001 and 4002 even
    // though their numbers and keys differ.
    const int venda = 777;
    NotaFiscal &a = adicionar(*nfe, 4001);
    a.Assinar();
    const QString primeira = a.NumID();
    roteiro(Roteiro::Tipo::Atrasar, "autorizacao", kAlemDoTempoLimite);
    roteiro(Roteiro::Tipo::Atrasar, "consulta", kAlemDoTempoLimite);
    EXPECT_FALSE(falha([&] { nfe->Enviar(venda, false, true); }).isEmpty());

    // the caller builds the sale again under the next number: held while the consultation fails
    nfe->NotasFiscais().Clear();
    NotaFiscal &b = adicionar(*nfe, 4002);
    b.Assinar();
    const QString segunda = b.NumID();
    // Only the consultation is given a fault, because the send of the second note must not be
    // reached while the first key is uncertain.
    roteiro(Roteiro::Tipo::Atrasar, "consulta", kAlemDoTempoLimite);
    aut->limparPedidos();
    QString erro = falha([&] { nfe->Enviar(venda, false, true); });
    EXPECT_TRUE(erro.contains(primeira) && erro.contains(QStringLiteral("consulta falhou"))) << qPrintable(erro);
    EXPECT_EQ(aut->pedidosDe("autorizacao"), 0);

    // the authority answers: the first key is authorised, so the new number is refused naming it
    erro = falha([&] { nfe->Enviar(venda, false, true); });
    EXPECT_TRUE(erro.contains(primeira) && erro.contains(QStringLiteral("autorizada"))) << qPrintable(erro);
    EXPECT_EQ(aut->pedidosDe("autorizacao"), 0);
    EXPECT_TRUE(aut->autorizada(primeira));
    EXPECT_FALSE(aut->autorizada(segunda));
    TEntradaDiario e;
    ASSERT_TRUE(nfe->Diario().Ler(primeira, e));
    // Authorised but retained: the journal marks that the first note was authorised without its
    // sale having received it. It blocks the sale until it is cancelled.
    EXPECT_TRUE(e.Processada() && e.Retida);
    EXPECT_EQ(comptest::errosAssinatura(nfe->Diario().NFeProc(primeira)), QString());

    // another sale is not held back
    nfe->NotasFiscais().Clear();
    adicionar(*nfe, 4003);
    // Sale 778 has no open key, so the block applies per sale and not to the whole station.
    EXPECT_TRUE(nfe->Enviar(venda + 1, false, true));

    // cancelled, the first key frees the sale for its new number
    ASSERT_TRUE(nfe->CancelarPendente(primeira, QStringLiteral("Venda emitida de novo por falha de comunicacao")));
    ASSERT_TRUE(nfe->Diario().Ler(primeira, e));
    EXPECT_EQ(e.Estado, kEstadoCancelado);
    nfe->NotasFiscais().Clear();
    NotaFiscal &n = adicionar(*nfe, 4002);
    ASSERT_TRUE(nfe->Enviar(venda, false, true));
    // Rebuilding note 4002 gives the same key as before, so the number held back earlier is used
    // and not skipped.
    EXPECT_EQ(n.NumID(), segunda);
    EXPECT_EQ(n.cStat(), 100);
}

// The background pass settles what it can and leaves the rest open.
TEST_F(Recuperacao, PassagemResolveAsPendencias)
{
    // Prepares two uncertain entries with opposite truths: the authority stored 4101 but its
    // answer was lost, while 4102 was cut off before being read. Batches 50 and 51 differ, so the
    // first does not block the second.
    NotaFiscal &a = adicionar(*nfe, 4101);
    a.Assinar();
    const QString autorizada = a.NumID();
    roteiro(Roteiro::Tipo::Atrasar, "autorizacao", kAlemDoTempoLimite);
    roteiro(Roteiro::Tipo::Atrasar, "consulta", kAlemDoTempoLimite);
    falha([&] { nfe->Enviar(50, false, true); });
    nfe->NotasFiscais().Clear();
    NotaFiscal &b = adicionar(*nfe, 4102);
    b.Assinar();
    const QString perdida = b.NumID();
    roteiro(Roteiro::Tipo::ResetAntes, "autorizacao");
    roteiro(Roteiro::Tipo::ResetAntes, "consulta");
    falha([&] { nfe->Enviar(51, false, true); });
    ASSERT_EQ(nfe->Diario().Pendentes().size(), 2);

    RIDOzNFe consultas;
    configurar(consultas);
    // the first consultation of the pass fails: that entry stays as it was for the next pass
    roteiro(Roteiro::Tipo::ResetAntes, "consulta");
    // One fault is queued for two consultations, so the first entry gets no answer and the second
    // is settled. A failure on one entry must not stop the pass.
    auto r = consultas.ResolverPendentes();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].Resolucao, TWebServices::TResolucao::SemResposta);
    EXPECT_TRUE(r[0].Entrada.Incerta());
    EXPECT_NE(r[1].Resolucao, TWebServices::TResolucao::SemResposta);
    r = consultas.ResolverPendentes();
    // Only the entry left uncertain comes back; settled ones are not consulted again, and a third
    // pass finds nothing.
    ASSERT_EQ(r.size(), 1);
    EXPECT_NE(r[0].Resolucao, TWebServices::TResolucao::SemResposta);
    EXPECT_TRUE(consultas.ResolverPendentes().isEmpty());

    TEntradaDiario e;
    ASSERT_TRUE(nfe->Diario().Ler(autorizada, e));
    // The pass reaches the true state of each note: the stored one is processed and retained, and
    // the lost one is marked not received.
    EXPECT_TRUE(e.Processada() && e.Retida);
    ASSERT_TRUE(nfe->Diario().Ler(perdida, e));
    EXPECT_EQ(e.Estado, kEstadoNaoRecebido);
    EXPECT_FALSE(aut->autorizada(perdida));
}

} // namespace
