/*
 * Gives the management desk its CT-e side: an adapter through which the shared transport code
 * drives the fiscal component, and the operations particular to a CT-e (cancelling, settling an
 * interrupted cancellation, voiding a number, duplicating a row). Cancelling goes to the authority
 * and is journalled around the sending, so that an operation left open can later be settled by
 * querying the CT-e's key. Voiding and duplicating touch only the database, each inside a
 * transaction. The adapter and the desk work on the same component object, so what one loads or
 * queries there the other reads.
 */
#include "invoicing/transport/gerencia_cte.h"

#include "invoicing/transport/adaptador_transporte.h"

#include "platform/virautil.h"
#include "fiscal/transport/cte/component/vira_cte.h"
#include "invoicing/transport/preenchimento_cte.h"
#include "invoicing/transport/impressao_transporte.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>

#include <stdexcept>

namespace transportdesk {

namespace {

// Maps the generic steps of the transport desk onto the CT-e component. It keeps no state of its
// own: answers are read back from the component's web service objects, so each getter reflects the
// last call made there.
class AdaptadorCTe : public AdaptadorTransporte<RIDOzCTe, TConhecimentos> {
public:
    explicit AdaptadorCTe(RIDOzCTe& c) : AdaptadorTransporte(c, c.Conhecimentos()) {}
    int Serie() const override { return item().CTe().ide.serie; }
    // a complement or substitute refused before it is filled when its referenced CT-e does not fit
    QString Preencher(QSqlDatabase db, int numero, const EmitenteTransporte& e) override
    {
        // A non-empty return is the refusal shown to the clerk. Both refusals come before Add(),
        // so a refused CT-e leaves no half-filled item in the component's collection.
        const std::optional<DadosCTe> d = LerDadosCTe(db, numero);
        if (!d) return QStringLiteral("CT-e %1 não encontrado.").arg(numero);
        if (const QString recusa = RecusaCTeReferenciado(db, *d, e); !recusa.isEmpty()) return recusa;
        return PreencherCTe(*d, e, m_c.Conhecimentos().Add().CTe());
    }
    void Consultar() override
    {
        // The query object is shared with ResolverEvento, which sets its own key on it. The key is
        // therefore set again before each query, and Consultada must be read before another query
        // replaces the answer.
        TCTeConsulta& q = m_c.WebServices().Consulta();
        q.CTeChave = item().NumID();
        q.Executar();
    }
    void Enviar(int numero) override { m_c.Enviar(QString::number(numero)); }
    int cStatEnvio() const override { return m_c.WebServices().Enviar().cStat; }
    QString MotivoEnvio() const override { return m_c.WebServices().Enviar().xMotivo; }
    SituacaoConsultada Consultada() const override
    {
        const TCTeConsulta& q = m_c.WebServices().Consulta();
        SituacaoConsultada s = SituacaoDe(q, q.CTeChave);
        s.recebimento = q.DhRecbto;
        return s;
    }
    QString SalvarPDF(const QString& pasta) override { return GravarDACTePDF(item().CTe(), pasta); }

protected:
    QString Protocolo() const override { return item().CTe().procCTe.nProt; }
};

}  // namespace

// The component is held by reference here and in the adapter, so it must outlive this desk.
GerenciaCTe::GerenciaCTe(QSqlDatabase db, nfedesk::DiarioOperacoes& diario, RIDOzCTe& cte, EmitenteTransporte emitente)
    : GerenciaTransporte(db, diario, DescritorCTe(), std::make_unique<AdaptadorCTe>(cte), std::move(emitente)), m_cte(cte)
{
}

// Cancels an authorised CT-e in a fixed order: cheap refusals first, then the lock and the loaded
// document, the journal entry, the sending, and the recording of the answer.
ResultadoTransporte GerenciaCTe::Cancelar(int numero, const QString& justificativa)
{
    using Tipo = ResultadoTransporte::Tipo;
    // Both limits count the trimmed text, which is also what is sent: "erro" followed by twenty
    // spaces counts as 4 characters and is refused.
    if (justificativa.trimmed().size() < 15) return ResultadoTransporte::De(Tipo::Recusado, kJustificativaCurta);
    if (justificativa.trimmed().size() > kMaximoJustificativa) return ResultadoTransporte::De(Tipo::Recusado, kJustificativaLonga);
    const LinhaTransporte l = LerLinhaTransporte(m_db, m_d, numero);
    if (l.numero == 0) return ResultadoTransporte::De(Tipo::Recusado, QStringLiteral("CT-e %1 não encontrado.").arg(numero));
    if (l.situacao != Situacao::Autorizado)
        return ResultadoTransporte::De(Tipo::Recusado, QStringLiteral("Só um CT-e autorizado pode ser cancelado."));
    // Declared at method level so that whatever lock PrepararEvento places in it is held until the
    // answer has been recorded, not just while preparing.
    std::optional<nfedesk::TravaOperacao> trava;
    if (auto r = PrepararEvento(numero, nfedesk::TipoOperacao::Cancelamento, l, trava)) return *r;
    // Read only after PrepararEvento has succeeded: the key and the protocol of the event come
    // from the document in the component, not from the table row.
    Conhecimento& k = m_cte.Conhecimentos()[0];
    cte::TInfEvento& e = NovoEvento(m_cte.EventoCTe().Evento);
    e.chCTe = k.NumID();
    e.CNPJ = DocumentoDoAutor();
    e.tpEvento = teCancelamento;
    e.detEvento.xJust = justificativa.trimmed();
    e.detEvento.nProt = k.CTe().procCTe.nProt.trimmed();

    // The event's Id is "ID", the event code 110111, the key and the sequence number padded to
    // three digits, here 001. ResolverEvento looks for the same code and sequence.
    nfedesk::OperacaoNFe op =
        OperacaoEvento(numero, nfedesk::TipoOperacao::Cancelamento,
                       QStringLiteral("ID110111%1%2").arg(k.NumID()).arg(1, 3, 10, QLatin1Char('0')), justificativa.trimmed());
    // The journal entry is opened before anything is sent, so a lost answer still leaves an
    // operation to resolve. If it cannot be opened, nothing is sent.
    if (auto recusa = AbrirOperacao(op)) return *recusa;

    // Bound by reference before the sending, so the same name shows the answer's fields once
    // EnviarEvento has run.
    const TCTeEnvEvento& ev = m_cte.WebServices().EnvEvento();
    const RespostaEvento r = EnviarEventoDoComponente([&] { m_cte.EnviarEvento(numero); }, ev, &TCTeEnvEvento::ProcEventoCTe);
    const ResultadoTransporte res = ConcluirEvento(op, r);
    // the component's own journal entry ends once the desk's journal holds the answer
    if (r.cStat > 0 && !ev.Id.isEmpty()) m_cte.DiarioEventos().Fechar(VIRaUtil::OnlyNumber(ev.Id));
    return res;
}

std::optional<ResultadoTransporte> GerenciaCTe::ResolverEvento(const nfedesk::OperacaoNFe& op)
{
    // Only a cancellation is settled by looking for its event at the authority; other operations
    // follow the base class.
    if (op.tipo != nfedesk::TipoOperacao::Cancelamento) return GerenciaTransporte::ResolverEvento(op);
    return ResolverEventoConsultando(op, [&] {
        TCTeConsulta& q = m_cte.WebServices().Consulta();
        q.CTeChave = op.chave;
        // a refused query (656, a rejected request) lists no events: it says nothing of this one
        if (!q.Executar() && q.cStat != 217)
            throw std::runtime_error(QStringLiteral("%1 - %2").arg(q.cStat).arg(q.XMotivo).toStdString());
        // A journal entry without a sequence (0) is looked up as 1, the number Cancelar gives its
        // event.
        return q.ProcEvento(QStringLiteral("110111"), op.seqEvento > 0 ? op.seqEvento : 1);
    });
}

// Marks the number as unused in the table alone; no request is sent to the authority.
ResultadoTransporte GerenciaCTe::Inutilizar(int numero, const QString& justificativa)
{
    using Tipo = ResultadoTransporte::Tipo;
    const QString j = justificativa.trimmed();
    if (j.size() < 15) return ResultadoTransporte::De(Tipo::Recusado, kJustificativaCurta);
    const LinhaTransporte l = LerLinhaTransporte(m_db, m_d, numero);
    if (l.numero == 0) return ResultadoTransporte::De(Tipo::Recusado, QStringLiteral("CT-e %1 não encontrado.").arg(numero));
    if (l.situacao != Situacao::EmDigitacao && l.situacao != Situacao::Gerado)
        return ResultadoTransporte::De(Tipo::Recusado,
                                       QStringLiteral("Só o número de um CT-e que não foi transmitido pode ser inutilizado."));
    // a request of the number left without its answer decides first (it may have been authorised):
    // the number is then not voided, and the clerk is told so
    std::optional<nfedesk::TravaOperacao> trava;
    // A result here means the number could not simply be taken. The three outcomes that settle an
    // earlier transmission are reworded as SemAlteracao, keeping their cStat; any other is
    // returned as it came.
    if (auto r = TravarNumero(numero, trava)) {
        if (r->tipo == Tipo::Autorizado || r->tipo == Tipo::Denegado || r->tipo == Tipo::Atualizado)
            return ResultadoTransporte::De(Tipo::SemAlteracao,
                                           QStringLiteral("O CT-e %1 tinha uma transmissão pendente, resolvida agora: %2\n"
                                                          "O número não foi inutilizado.")
                                               .arg(numero)
                                               .arg(r->mensagem),
                                           r->cStat);
        return *r;
    }
    // Assigned inside the transaction, not added to, so if the body runs again the count is that
    // of the last run.
    int gravadas = 0;
    try {
        funcoes::EmTransacao(
            m_db,
            [&] {
                QSqlQuery q(m_db);
                // The WHERE repeats the state conditions because the row was read earlier and may
                // have changed since. COALESCE makes null count as blank, zero or 'N', so a row
                // never touched by the authority still matches.
                funcoes::Executa(q,
                                 QStringLiteral("UPDATE cte SET inutilizado = 'S', justificativa_inutilizacao = :pJust, status = :pStatus "
                                                "WHERE numero = :pNum AND COALESCE(arquivo_transmitido, '') = '' AND COALESCE(cstat, 0) = 0 "
                                                "AND COALESCE(cancelado, 'N') <> 'S' AND COALESCE(inutilizado, 'N') <> 'S'"),
                                 {{QStringLiteral(":pJust"), j.left(255)},
                                  {QStringLiteral(":pStatus"), kStatusInutilizado},
                                  {QStringLiteral(":pNum"), numero}});
                gravadas = q.numRowsAffected();
            },
            5, funcoes::Isolamento::LeituraConfirmada);
    } catch (const std::exception& e) {
        return ResultadoTransporte::De(Tipo::Recusado, funcoes::MensagemErroUsuario(e));
    }
    // No row matched: the number was transmitted, cancelled or voided between the reading and the
    // update.
    if (gravadas == 0)
        return ResultadoTransporte::De(Tipo::Recusado,
                                       QStringLiteral("Só o número de um CT-e que não foi transmitido pode ser inutilizado."));
    return ResultadoTransporte::De(Tipo::Inutilizado,
                                   QStringLiteral("Número %1 inutilizado: este CT-e não será enviado. A partir da versão 4.00 do CT-e a "
                                                  "SEFAZ não recebe pedido de inutilização; o número fica registrado aqui como não "
                                                  "utilizado, com a justificativa.")
                                       .arg(numero));
}

// Copies a CT-e and its lists into a new row in typing state and returns the new number.
int GerenciaCTe::Duplicar(int numero)
{
    // every column but the number and what belongs to the source's own life with the authority
    static const QStringList kFora = {QStringLiteral("numero"), QStringLiteral("chave_cte"), QStringLiteral("status"),
                                      QStringLiteral("recibo_cte"), QStringLiteral("protocolo_cte"),
                                      QStringLiteral("protocolo_cancelamento_cte"), QStringLiteral("arquivo_transmitido"),
                                      QStringLiteral("arquivo_gerado"), QStringLiteral("arquivo_cancelado"),
                                      QStringLiteral("cancelado"), QStringLiteral("cstat"), QStringLiteral("nome_arquivo"),
                                      QStringLiteral("inutilizado"), QStringLiteral("justificativa_inutilizacao")};
    // The column list comes from the catalogue, so a column added to the table is copied without a
    // change here. One that holds data from the authority must be added to kFora, or the copy
    // would carry the source's.
    QSqlQuery c(m_db);
    funcoes::Executa(c, QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = ANY (current_schemas(false)) "
                                       "AND table_name = 'cte' ORDER BY ordinal_position"));
    QStringList colunas;
    while (c.next())
        if (!kFora.contains(c.value(0).toString().toLower())) colunas << c.value(0).toString();
    const QString lista = colunas.join(QStringLiteral(", "));
    int novo = 0;
    funcoes::EmTransacao(m_db, [&] {
        // As numero is left out of the list, the table's default draws it and RETURNING hands it
        // back for the child rows.
        novo = funcoes::ValorSQL(QStringLiteral("INSERT INTO cte (%1) SELECT %1 FROM cte WHERE numero = :pNum RETURNING numero").arg(lista),
                                 {{QStringLiteral(":pNum"), numero}}, m_db)
                   .toInt();
        struct Filha {
            const char* tabela;
            const char* colunas;
        };
        // Unlike the main table, these columns are listed by hand: a new one in a child table is
        // copied only once named here. The source's codigo only gives the order and is not copied.
        for (const Filha& f : {Filha{"cte_notas_referenciadas", "nfe_referenciada, loja"}, Filha{"cte_componentes", "componente, valor, loja"},
                               Filha{"cte_unidades", "un, tipo_medida, qtd, loja"}})
            funcoes::ExecuteSQL(QStringLiteral("INSERT INTO %1 (numero, %2) SELECT :pNovo, %2 FROM %1 WHERE numero = :pNum ORDER BY codigo")
                                    .arg(QLatin1String(f.tabela), QLatin1String(f.colunas)),
                                {{QStringLiteral(":pNovo"), novo}, {QStringLiteral(":pNum"), numero}}, m_db);
        // The status was left out of the copy, so it is set here, in the same transaction: a
        // failure leaves neither the row nor its lists.
        funcoes::ExecuteSQL(QStringLiteral("UPDATE cte SET status = :pStatus WHERE numero = :pNovo"),
                            {{QStringLiteral(":pStatus"), kStatusEmDigitacao}, {QStringLiteral(":pNovo"), novo}}, m_db);
    });
    return novo;
}

}  // namespace transportdesk
