#include "sales/fiscal/emissor_fiscal.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/nfe/component/vira_nfe.h"
#include "invoicing/config/estacao/configurador.h"
#include "fiscal/sat/ridozsat.h"
#include "platform/datetime.h"
#include "platform/pg/pgdireto.h"
#include "platform/virautil.h"
#include "sales/fiscal/envio_nfce.h"
#include "sales/fiscal/leitura_nfce.h"
#include "sales/fiscal/liquidacao_nfce.h"
#include "invoicing/numbering/numeracao_nfce.h"
#include "sales/posting/sql_venda.h"

#include <QBuffer>

namespace VendaFiscal {

using UFuncoesVendas::DocumentoFiscal;

namespace {

QString NomeDocumentoEmissor(const DocumentoFiscal& d)
{
    return QStringLiteral("A NFC-e nº %1 (chave %2)").arg(d.numero).arg(d.chave);
}

}  // namespace

EmissorFiscalEstacao::EmissorFiscalEstacao(AjusteInstalacao ajuste) : ajuste_(std::move(ajuste)) {}

EmissorFiscalEstacao::EmissorFiscalEstacao(RIDOzNFe& componente, int loja) : externo_(&componente), loja_(loja) {}

EmissorFiscalEstacao::EmissorFiscalEstacao(RIDOzSAT& sat, int loja) : satExterno_(&sat), loja_(loja) {}

int EmissorFiscalEstacao::Loja() const
{
    if (externo_ || satExterno_)
        return loja_;
    const auto c = fiscalconfig::ConfiguracaoAtual();
    return c && c->loja > 0 ? c->loja : 1;
}

EmissorFiscalEstacao::~EmissorFiscalEstacao() = default;

bool EmissorFiscalEstacao::NFCeAtiva() const { return fiscalconfig::EstacaoFiscal().vNFCe.load(); }

bool EmissorFiscalEstacao::SATAtivo() const { return fiscalconfig::EstacaoFiscal().vSAT.load(); }

RIDOzNFe& EmissorFiscalEstacao::NFCe() const
{
    if (externo_)
        return *externo_;
    // A configuration saved since (the CSC typed in the fiscal parameters, another certificate)
    // reaches the next document at once: the component is configured again from it, its state kept.
    const auto atual = fiscalconfig::ConfiguracaoAtual();
    if (!nfce_) {
        auto c = std::make_unique<RIDOzNFe>();
        fiscalconfig::ConfigurarNFCeVenda(*c);
        if (ajuste_)
            ajuste_(*c);
        nfce_ = std::move(c);
        configNFCe_ = atual;
    } else if (atual != configNFCe_ && atual &&
               (!configNFCe_ || !(atual->nfce == configNFCe_->nfce) || atual->erro != configNFCe_->erro)) {
        fiscalconfig::ConfigurarNFCeVenda(*nfce_);
        if (ajuste_)
            ajuste_(*nfce_);
        configNFCe_ = atual;
    } else if (atual) {
        configNFCe_ = atual;
    }
    return *nfce_;
}

// What one NFC-e of a sale carries from step to step.
struct EmissorFiscalEstacao::EmissaoNFCe {
    EmissaoNFCe(QSqlDatabase b, const UFuncoesVendas::PedidoDocumentoFiscal& p) : db(b), pedido(p) {}
    QSqlDatabase db;
    const UFuncoesVendas::PedidoDocumentoFiscal& pedido;
    DocumentoFiscal d;
    // The station's open journal rows, listed in the trip that reads the sale under the CNPJ the
    // emitter had when last read.
    AbertasLidasNFCe abertas;
    VendaLidaNFCe v;
    IdentificacaoNFCe id;
    RIDOzNFe* nfe = nullptr;
    QString cnpj;
    QString dadosVenda;
    QString liquidacao;
    NotaFiscal* n = nullptr;  // the document generated under the number taken
    ResultadoEnvioNFCe envio;
    int reconstrucao = 0;  // the numbers taken again after a 539

    void passo(const char* nome) const
    {
        if (pedido.aoPasso) pedido.aoPasso(nome);
    }
};

// The NFC-e of a sale: the sale read, checked before a number is taken, what this station left
// open settled; then numbered, generated, and either held signed in contingency or signed, stored,
// sent and its answer settled (a number the authority holds under another key taken again).
DocumentoFiscal EmissorFiscalEstacao::EmitirNFCe(QSqlDatabase db, const UFuncoesVendas::PedidoDocumentoFiscal& pedido) const
{
    EmissaoNFCe e{db, pedido};
    LerVendaDaEmissao(e);
    if (!ConferirAntesDoNumero(e))
        return e.d;
    if (!pedido.contingencia && LiquidarAbertasDaEstacao(e))
        return e.d;
    for (e.reconstrucao = 0;; ++e.reconstrucao) {
        Numerar(e);
        Gerar(e);
        if (pedido.contingencia) {
            GuardarEmContingencia(e);
            return e.d;
        }
        if (!AssinarEGuardar(e))
            return e.d;
        Enviar(e);
        if (!AssentarResposta(e))
            return e.d;
    }
}

void EmissorFiscalEstacao::LerVendaDaEmissao(EmissaoNFCe& e) const
{
    const UFuncoesVendas::PedidoDocumentoFiscal& pedido = e.pedido;
    e.v = [&] {
        std::lock_guard<std::mutex> l(emitentesMutex_);
        std::optional<LeituraSemResposta> anterior;
        anterior.swap(semResposta_);
        if (pedido.contingencia && anterior && anterior->conexao == e.db.connectionName() &&
            anterior->estacao == pedido.estacao && anterior->emissao == pedido.emissao) {
            // the same open sale, read for the document that got no answer: only its number changed
            VendaLidaNFCe mesma = std::move(anterior->venda);
            mesma.cabecalho.numero = pedido.numeroVenda;
            return mesma;
        }
        EmitenteLidoNFCe& lido = emitentes_[e.db.connectionName()];
        if (!pedido.contingencia && !lido.versao.isEmpty())
            e.abertas.cnpj = VIRaUtil::OnlyNumber(lido.emitente.cnpj);
        return LerVendaNFCe(e.db, pedido, Loja(), lido, &e.abertas);
    }();
    e.id.emissao = TDateTime::fromQDateTime(pedido.emissao);
    e.id.contingencia = pedido.contingencia;
}

// The item and NCM checks come before a number is taken: a sale they refuse costs no number.
bool EmissorFiscalEstacao::ConferirAntesDoNumero(EmissaoNFCe& e) const
{
    const ConferenciaNFCe c = ConferirNFCeVenda(e.v.emitente, e.v.cabecalho, e.v.itens, e.pedido.contingencia);
    e.d.mensagem = c.erro;
    if (!e.d.mensagem.isEmpty())
        return false;
    e.nfe = &NFCe();
    // Without the CSC the authority refuses every document: said before a number is taken, naming
    // where it is typed.
    if (e.nfe->Configuracoes().Geral().CSC().trimmed().isEmpty() || e.nfe->Configuracoes().Geral().IdCSC().trimmed().isEmpty()) {
        e.d.mensagem = QStringLiteral("A NFC-e não foi emitida: falta o CSC desta estação (\"ID CSC\" e \"TOKEN - CSC\"). "
                                      "Informe-os em Configurações > Parâmetros Gerais, página Fiscal/NFCe; valem na próxima "
                                      "venda.");
        return false;
    }
    e.cnpj = VIRaUtil::OnlyNumber(e.v.emitente.cnpj);
    e.dadosVenda = c.dadosVenda;
    return true;
}

// What a program stopped while the authority answered left of this station is settled first; the
// same sale confirmed again takes its own document back (true: that document is the answer).
bool EmissorFiscalEstacao::LiquidarAbertasDaEstacao(EmissaoNFCe& e) const
{
    e.passo("liquidacao");
    PedidoLiquidacaoNFCe lp;
    lp.cnpj = e.cnpj;
    lp.estacao = e.pedido.estacao;
    lp.agora = e.pedido.emissao;
    lp.dadosVenda = e.dadosVenda;
    if (!e.abertas.cnpj.isEmpty() && e.abertas.cnpj == e.cnpj) lp.abertas = e.abertas.ids;
    ResultadoLiquidacaoNFCe liq = VendaFiscal::LiquidarNFCeEstacao(e.db, *e.nfe, lp);
    e.liquidacao = liq.texto;
    if (!liq.daVenda)
        return false;
    e.d = *liq.daVenda;
    e.d.liquidacao = e.liquidacao;
    if (e.d.situacao == DocumentoFiscal::Situacao::SemResposta) GuardarSemResposta(e.db, e.pedido, e.v);
    return true;
}

// A number reserved for the sale: its journal row, leased to this session.
void EmissorFiscalEstacao::Numerar(EmissaoNFCe& e) const
{
    e.passo("numero");
    const NumeroNFCe num = ReservarNumeroNFCe(e.db, e.cnpj, e.v.emitente.serie, e.v.numeroInicial, e.pedido.estacao,
                                              e.pedido.numeroVenda, e.dadosVenda);
    e.d = DocumentoFiscal{};
    e.d.liquidacao = e.liquidacao;
    e.d.id = num.id;
    e.d.numero = num.numero;
    e.id.numero = num.numero;
    e.id.codigo = GerarCodigoDFe(num.numero, 8);
}

// The document generated under the number, the component's one.
void EmissorFiscalEstacao::Gerar(EmissaoNFCe& e) const
{
    e.nfe->NotasFiscais().Clear();
    e.n = &e.nfe->NotasFiscais().Add();
    MontarNFCeVenda(e.v.emitente, e.v.cabecalho, e.v.itens, e.id, e.n->NFe());
}

// Signed and validated now, sent by the resend later exactly as signed (its QR code is printed on
// the receipt).
void EmissorFiscalEstacao::GuardarEmContingencia(EmissaoNFCe& e) const
{
    NotaFiscal& n = *e.n;
    try {
        const QByteArray xml = n.XMLAssinado();
        n.Validar();
        e.d.chave = n.NumID();
        e.d.xmlGerado = e.d.xmlTransmitido = QString::fromUtf8(xml);
    } catch (const DURIvOReDedodadur& ex) {
        AtualizarDocumentoNFCe(e.db, e.d.id, kNFCeRecusado);
        e.d.mensagem = QStringLiteral("Ocorreu um erro inesperado: ") + ex.Message();
        return;
    }
    e.d.situacao = DocumentoFiscal::Situacao::Contingencia;
    e.passo("diario");
    AtualizarDocumentoNFCe(e.db, e.d.id, kNFCeContingencia, {e.d.chave, {}, e.d.xmlGerado, {}, {}});
}

// Signs and validates the built document and stores its key and bytes in its row (ENVIANDO),
// committed before the document leaves: a program stopped while the authority holds the answer
// leaves what the next pass consults. A schema or signing failure refuses it, as the send would; a
// row that cannot be written stops it before it leaves. False: `e.d` holds the refusal.
bool EmissorFiscalEstacao::AssinarEGuardar(EmissaoNFCe& e) const
{
    e.passo("diario");
    NotaFiscal& n = *e.n;
    QByteArray xml;
    try {
        xml = n.XMLAssinado();
        n.Validar();
    } catch (const DURIvOReDedodadur&) {
        // the send gives the full refusal with the schema's errors
        return true;
    }
    DadosDocumentoNFCe dados;
    dados.chave = n.NumID();
    dados.xmlAssinado = QString::fromUtf8(xml);
    try {
        AtualizarDocumentoNFCe(e.db, e.d.id, kNFCeEnviando, dados);
    } catch (const std::exception& ex) {
        e.d.situacao = DocumentoFiscal::Situacao::Recusado;
        e.d.mensagem = QStringLiteral("A NFC-e nº %1 não foi enviada: o diário das NFC-e não pôde ser gravado (%2).")
                           .arg(e.d.numero)
                           .arg(QString::fromUtf8(ex.what()));
        return false;
    }
    return true;
}

// The document sent under the sale's number as its batch.
void EmissorFiscalEstacao::Enviar(EmissaoNFCe& e) const
{
    e.passo("envio");
    e.envio = EnviarNFCeVenda(*e.nfe, e.pedido.numeroVenda);
    e.passo("resposta");
}

// The answer in the document and its row; true when the authority holds the number under another
// key (539) and it is taken again.
bool EmissorFiscalEstacao::AssentarResposta(EmissaoNFCe& e) const
{
    DocumentoFiscal& d = e.d;
    const ResultadoEnvioNFCe& r = e.envio;
    d.chave = r.chave;
    if (e.n->EstaAssinada())
        d.xmlGerado = QString::fromUtf8(e.n->XMLAssinado());
    const std::optional<QString> chave = d.chave.isEmpty() ? std::nullopt : std::optional<QString>(d.chave);
    const std::optional<QString> xml = d.xmlGerado.isEmpty() ? std::nullopt : std::optional<QString>(d.xmlGerado);
    // The answer's row write may fail (the database gone while the authority answered): the
    // document is still handed to the posting, which undoes it when it cannot post; the row
    // already holds the key for the next pass.
    const auto gravar = [&](const QString& situacao, const DadosDocumentoNFCe& dados) {
        try {
            AtualizarDocumentoNFCe(e.db, d.id, situacao, dados);
        } catch (const std::exception&) {
        }
    };
    switch (r.situacao) {
    case SituacaoEnvioNFCe::Autorizada:
        d.situacao = DocumentoFiscal::Situacao::Autorizado;
        d.protocolo = r.protocolo;
        d.xmlTransmitido = QString::fromUtf8(r.nfeProc);
        gravar(kNFCeAutorizado, {chave, d.protocolo, xml, d.xmlTransmitido, {}});
        return false;
    case SituacaoEnvioNFCe::SemResposta:
        d.situacao = DocumentoFiscal::Situacao::SemResposta;
        d.mensagem = r.mensagem;
        gravar(kNFCeSemResposta, {chave, {}, xml, {}, {}});
        GuardarSemResposta(e.db, e.pedido, e.v);
        return false;
    case SituacaoEnvioNFCe::Recusada:
        break;
    }
    // 539: the authority holds this number under another key (another station's document): the
    // number stands as that one's, and the next is taken.
    const bool duplicado = r.cStat == 539;
    AtualizarDocumentoNFCe(e.db, d.id, duplicado ? kNFCeDuplicado : kNFCeRecusado, {chave, {}, xml, {}, {}});
    if (duplicado && e.reconstrucao < kReconstrucoes539)
        return true;
    d.situacao = DocumentoFiscal::Situacao::Recusado;
    d.mensagem = QStringLiteral("Ocorreu um erro inesperado: ") + r.mensagem;
    // 462 to 465: the QR code's CSC is not the one the authority holds for the store, which only the
    // station's setting can mend; said so, since the text alone does not tell where.
    if (r.cStat >= 462 && r.cStat <= 465)
        d.mensagem += QStringLiteral("\rConfira o CSC desta estação (\"ID CSC\" e \"TOKEN - CSC\") em Configurações > "
                                     "Parâmetros Gerais, página Fiscal/NFCe: devem ser os que a SEFAZ forneceu.");
    return false;
}

void EmissorFiscalEstacao::GuardarSemResposta(QSqlDatabase db, const UFuncoesVendas::PedidoDocumentoFiscal& pedido,
                                              const VendaLidaNFCe& v) const
{
    std::lock_guard<std::mutex> l(emitentesMutex_);
    semResposta_ = LeituraSemResposta{db.connectionName(), pedido.estacao, pedido.emissao, v};
}

void EmissorFiscalEstacao::DocumentoNaVenda(pgdireto::Lote& lote, const DocumentoFiscal& d, int numeroVenda) const
{
    // An authorised NFC-e is closed after the sale's commit (DocumentoGravado): the sale's transaction,
    // which holds the product rows, does no journal work for it. A SAT coupon is closed with the sale
    // that holds it, in the sale's transaction; the others keep their state for the resend, with their
    // sale, and give their lease back with it: once the sale commits, its pair holds them.
    const bool autorizado = d.situacao == DocumentoFiscal::Situacao::Autorizado;
    if (d.id <= 0 || (autorizado && !d.sat))
        return;
    const QString situacao = autorizado ? kNFCeFechado
                             : d.situacao == DocumentoFiscal::Situacao::Contingencia ? kNFCeContingencia
                                                                                    : kNFCeSemResposta;
    DadosDocumentoNFCe dados;
    dados.numeroVenda = numeroVenda;
    dados.liberar = !autorizado;
    AtualizarDocumentoNFCe(lote, d.id, situacao, dados);
}

void EmissorFiscalEstacao::DocumentoGravado(QSqlDatabase db, const DocumentoFiscal& d, int numeroVenda) const
{
    if (d.sat)
        return;
    // A document without the authority's protocol is held by its posted sale's pair, its lease given
    // back in the posting: the resend settles it.
    if (d.situacao != DocumentoFiscal::Situacao::Autorizado)
        return;
    if (d.id > 0) {
        // left authorised when this fails: the resend closes it, its sale holding the key
        try {
            DadosDocumentoNFCe dados;
            dados.numeroVenda = numeroVenda;
            AtualizarDocumentoNFCe(db, d.id, kNFCeFechado, dados);
        } catch (const std::exception&) {
        }
    }
    if (!d.chave.isEmpty())
        FecharEnvioNFCe(NFCe(), d.chave);
}

QString EmissorFiscalEstacao::DocumentoSemVenda(QSqlDatabase db, const DocumentoFiscal& d) const
{
    if (d.sat)
        return d.situacao == DocumentoFiscal::Situacao::Autorizado ? CancelarCupomSemVenda(db, d) : QString();
    switch (d.situacao) {
    case DocumentoFiscal::Situacao::Autorizado:
        try {
            RIDOzNFe& nfe = NFCe();
            DadosDocumentoNFCe dados;
            if (nfe.CancelarPendente(d.chave, kJustificativaContingenciaNFCe)) {
                QBuffer b;
                b.open(QIODevice::ReadWrite);
                nfe.GravarStream(b);
                dados.xmlRetorno = QString::fromUtf8(b.data());
            } else {
                // a document this folder's send journal does not hold (handed back by the station's
                // journal): cancelled from the authorised XML the sale was given
                QString recusa;
                dados.xmlRetorno = CancelarNFCeAutorizada(
                    nfe, d.xmlTransmitido.isEmpty() ? d.xmlGerado : d.xmlTransmitido, &recusa);
                if (!recusa.isEmpty()) throw ERIDOzNFeException(recusa);
            }
            nfe.FecharPendente(d.chave);
            try {
                AtualizarDocumentoNFCe(db, d.id, kNFCeCancelado, dados);
            } catch (const std::exception&) {
                // the next pass finds it cancelled at the authority
            }
            return NomeDocumentoEmissor(d) + QStringLiteral(" foi cancelada.");
        } catch (const std::exception& e) {
            LiberarDocumentoNFCe(db, d.id);
            return NomeDocumentoEmissor(d) +
                   QStringLiteral(" está autorizada e não pôde ser cancelada agora; será cancelada pelo reenvio "
                                  "das NFC-e: ") +
                   QString::fromUtf8(e.what());
        }
    case DocumentoFiscal::Situacao::Contingencia:
        try {
            AtualizarDocumentoNFCe(db, d.id, kNFCeRecusado);
        } catch (const std::exception&) {
        }
        return QStringLiteral("A NFC-e nº %1 em contingência não foi usada; seu número será inutilizado.").arg(d.numero);
    case DocumentoFiscal::Situacao::SemResposta:
        LiberarDocumentoNFCe(db, d.id);
        return NomeDocumentoEmissor(d) +
               QStringLiteral(" ficou sem resposta da SEFAZ; será consultada e cancelada se tiver sido autorizada.");
    case DocumentoFiscal::Situacao::Recusado:
        break;
    }
    return {};
}

QString EmissorFiscalEstacao::LiquidarNFCeEstacao(QSqlDatabase db, int estacao) const
{
    if (!externo_ && !NFCeAtiva()) return {};
    using namespace UFuncoesVendas::sql;
    PedidoLiquidacaoNFCe p;
    try {
        const auto r = Q(db,
                         QStringLiteral("SELECT COALESCE(emitente_cnpj, '') FROM parametros_nota WHERE estacao = "
                                        "$1::integer AND loja = $2::integer"),
                         {N(estacao), N(Loja())});
        if (r.vazio()) return {};
        p.cnpj = VIRaUtil::OnlyNumber(Txt(r.linhas[0][0]));
    } catch (const std::exception& e) {
        return QStringLiteral("NFC-e pendentes desta estação: ") + QString::fromUtf8(e.what());
    }
    if (p.cnpj.isEmpty()) return {};
    p.estacao = estacao;
    p.agora = QDateTime::currentDateTime();
    try {
        return VendaFiscal::LiquidarNFCeEstacao(db, NFCe(), p).texto;
    } catch (const std::exception& e) {
        return QStringLiteral("NFC-e pendentes desta estação: ") + QString::fromUtf8(e.what());
    }
}

UFuncoesVendas::CancelamentoFiscal EmissorFiscalEstacao::CancelarNFCe(QSqlDatabase db, int numeroVenda) const
{
    using namespace UFuncoesVendas::sql;
    UFuncoesVendas::CancelamentoFiscal c;
    const auto r = Q(db,
                     QStringLiteral("SELECT COALESCE(xml_transmitido, ''), COALESCE(chave_nfce, '') FROM vendas1 WHERE "
                                    "numero = $1::integer"),
                     {N(numeroVenda)});
    if (r.vazio() || Txt(r.linhas[0][0]).isEmpty()) {
        c.mensagem = QStringLiteral("A venda não foi estornada! A venda não tem NFC-e autorizada.");
        return c;
    }
    try {
        RIDOzNFe& nfe = NFCe();
        nfe.NotasFiscais().Clear();
        nfe.NotasFiscais().LoadFromString(Txt(r.linhas[0][0]).toUtf8());
        nfe.Cancelamento(kJustificativaCancelamentoEstorno, numeroVenda);
        const auto& ret = nfe.EventoNFe().Evento[0].RetInfEvento;
        if (!CancelamentoRegistrado(ret.cStat)) {
            c.mensagem = QStringLiteral("A venda não foi estornada! ") + ret.xMotivo;
            return c;
        }
        QBuffer b;
        b.open(QIODevice::ReadWrite);
        nfe.GravarStream(b);
        c.xml = QString::fromUtf8(b.data());
        c.cancelado = true;
    } catch (const std::exception& e) {
        c.mensagem = QStringLiteral("A venda não foi estornada! ") + QString::fromUtf8(e.what());
    }
    return c;
}

}  // namespace VendaFiscal
