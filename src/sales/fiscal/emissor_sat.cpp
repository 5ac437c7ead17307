// The SAT half of the station's emitter: the coupon of a sale issued on the station's device before
// the posting's transaction, journalled in NFCE_DOCUMENTOS (model 59, the device's serial as the
// series) so that a coupon whose sale is not posted is cancelled, now or by the station's next SAT
// sale; and the cancellation of a posted sale's coupon before its reversal.

#include "sales/fiscal/emissor_fiscal.h"

#include "cash/contexto_caixa.h"
#include "invoicing/config/estacao/configurador.h"
#include "fiscal/sat/ridozsat.h"
#include "platform/virautil.h"
#include "sales/fiscal/extrato_venda.h"
#include "sales/fiscal/leitura_nfce.h"
#include "invoicing/numbering/numeracao_nfce.h"
#include "sales/fiscal/sat_venda.h"
#include "sales/posting/sql_venda.h"

namespace VendaFiscal {

using UFuncoesVendas::CancelamentoFiscal;
using UFuncoesVendas::DocumentoFiscal;

namespace {

QString NomeCupomSAT(int numero, const QString& chave)
{
    return QStringLiteral("O cupom SAT nº %1 (chave %2)").arg(numero).arg(chave);
}

QString RespostaSAT(RIDOzSAT& sat)
{
    return QStringLiteral("Código:") + QString::number(sat.Resposta().codigoDeRetorno()) + QStringLiteral("\r") +
           QStringLiteral("Mensagem:") + sat.Resposta().mensagemRetorno();
}

// What ties the device's coupon to the data sent: the emitter, the station, the items with their
// quantities, unit prices, discounts and surcharges, the subtotal's discount and surcharge and what
// was paid, which the device copies into the coupon it issues (its amount follows from them). The
// answer is read into the same component, so the data's are taken before they are sent.
QString ResumoCFe(const pcnCFe::TCFe& c)
{
    QStringList partes{VIRaUtil::OnlyNumber(c.Emit.CNPJ), QString::number(c.ide.numeroCaixa)};
    for (int i = 0; i < c.Det.Count(); ++i) {
        const pcnCFe::TProd& p = c.Det[i]->Prod;
        partes << p.cProd.trimmed() + QLatin1Char('x') + p.qCom.toString(4) + QLatin1Char('@') + p.vUnCom.toString(4) +
                      QLatin1Char('-') + p.vDesc.toString(2) + QLatin1Char('+') + p.vOutro.toString(2);
    }
    partes << c.Total.DescAcrEntr.vDescSubtot.toString(2) + QLatin1Char('/') + c.Total.DescAcrEntr.vAcresSubtot.toString(2);
    Currency pago;
    for (int i = 0; i < c.Pagto.Count(); ++i) pago += c.Pagto[i]->vMP;
    partes << pago.toString(2);
    return partes.join(QLatin1Char('|'));
}

// The coupon of key `digitos` is already another sale's, or one left without a sale: the journal or
// a stored sale holds it.
bool CupomJaConhecido(QSqlDatabase db, const QString& digitos, int numeroVenda)
{
    using namespace UFuncoesVendas::sql;
    const auto r = Q(db,
                     QStringLiteral("SELECT 1 FROM nfce_documentos WHERE modelo = 59 AND chave = $1 AND numero_venda IS "
                                    "DISTINCT FROM $2::integer UNION ALL SELECT 1 FROM vendas1 WHERE chave_cfe = 'CFe' || "
                                    "$1 AND numero <> $2::integer LIMIT 1"),
                     {digitos, N(numeroVenda)});
    return !r.linhas.empty();
}

// The coupon's journal row, committed at once: the device holds the coupon whatever the posting
// does next. 0 when it could not be written (the posting goes on; a failure cancels the coupon).
int RegistrarCupomSAT(QSqlDatabase db, const DocumentoFiscal& d, int serie, int numeroVenda, int estacao)
{
    using namespace UFuncoesVendas::sql;
    const QString digitos = d.chave.mid(3);
    try {
        const auto r = Q(db,
                         QStringLiteral("INSERT INTO nfce_documentos (cnpj, modelo, serie, numero, chave, numero_venda, "
                                        "estacao, situacao, xml_assinado, xml_retorno) VALUES ($1, 59, $2::integer, "
                                        "$3::integer, $4, $5::integer, $6::integer, $7, $8, $9) ON CONFLICT (cnpj, "
                                        "modelo, serie, numero) DO UPDATE SET chave = EXCLUDED.chave, numero_venda = "
                                        "EXCLUDED.numero_venda, estacao = EXCLUDED.estacao, situacao = "
                                        "EXCLUDED.situacao, xml_assinado = EXCLUDED.xml_assinado, xml_retorno = "
                                        "EXCLUDED.xml_retorno, atualizado = CURRENT_TIMESTAMP RETURNING id"),
                         {digitos.mid(6, 14), N(serie), N(d.numero), digitos, N(numeroVenda), N(estacao), kNFCeAutorizado,
                          d.xmlGerado, d.xmlTransmitido});
        return Int(r.linhas.at(0).at(0));
    } catch (const std::exception&) {
        return 0;
    }
}

// The device cancels a coupon within this many minutes of its emission.
constexpr int kMinutosCancelamentoSAT = 30;

// The coupon in `xml` was issued longer ago than the device cancels, on the business clock; false
// when its emission cannot be read.
bool ForaDoPrazoDeCancelamento(const QString& xml)
{
    try {
        pcnCFe::TCFe cfe;
        cfe.SetXMLString(xml.toUtf8());
        const QDateTime emissao = cfe.ide.dh.toQDateTime();
        return emissao.isValid() && emissao.date().year() > 2000 &&
               UFuncoesCaixa::RelogioNegocio::Agora() > emissao.addSecs(kMinutosCancelamentoSAT * 60);
    } catch (const std::exception&) {
        return false;
    }
}

// The device's cancellation of the coupon in `xml` (as it was issued); true on 7000, with the
// cancellation document, when that document cancels this coupon. `recusou`: the device answered and
// refused it (not busy, not an unknown error, not a failure to reach it).
bool CancelarNoSAT(RIDOzSAT& sat, const QString& xml, QString& cancelamento, QString& erro, bool* recusou = nullptr)
{
    try {
        sat.CFe().SetXMLString(xml.toUtf8());
        const QString chave = sat.CFe().infCFe.ID;
        sat.CancelarUltimaVenda();
        if (sat.Resposta().codigoDeRetorno() == 7000) {
            const QString cancelado = VIRaUtil::OnlyNumber(sat.CFeCanc().infCFe.chCanc);
            if (cancelado != chave) {
                erro = QStringLiteral("O SAT respondeu com o cancelamento de outro cupom (chave CFe%1), não do cupom de chave "
                                      "CFe%2. Confira o cupom no SAT.")
                           .arg(cancelado, chave);
                return false;
            }
            cancelamento = QString::fromUtf8(sat.CFeCanc().XMLOriginal());
            return true;
        }
        erro = RespostaSAT(sat);
        const int codigo = sat.Resposta().codigoDeRetorno();
        if (recusou) *recusou = codigo / 1000 == 7 && codigo % 1000 != 98 && codigo % 1000 != 99;
    } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what());
    }
    return false;
}

}  // namespace

RIDOzSAT& EmissorFiscalEstacao::SAT() const
{
    if (satExterno_)
        return *satExterno_;
    const auto c = fiscalconfig::ConfiguracaoAtual();
    if (!sat_ || (c != configSAT_ && !sat_->AguardandoResposta())) {
        auto s = std::make_unique<RIDOzSAT>();
        fiscalconfig::ConfigurarSATVenda(*s);
        s->Inicializar();
        sat_ = std::move(s);
        configSAT_ = c;
    }
    return *sat_;
}

QString EmissorFiscalEstacao::CancelarCuponsPendentes(QSqlDatabase db, int estacao, QString& aviso) const
{
    using namespace UFuncoesVendas::sql;
    // One program at a time posts on a station (its reservation) and the lease keeps this one's
    // postings apart: a coupon of the station still "authorised" without its sale now was left by a
    // posting stopped on the way. One its posted sale holds is only closed.
    const auto r = Q(db,
                     QStringLiteral("SELECT d.id, d.numero, COALESCE(d.chave, ''), COALESCE(d.xml_retorno, ''), EXISTS "
                                    "(SELECT 1 FROM vendas1 v WHERE v.chave_cfe = 'CFe' || d.chave AND v.lancado <> 'N'), "
                                    "(SELECT v.numero FROM vendas1 v WHERE v.chave_cfe = 'CFe' || d.chave ORDER BY "
                                    "v.numero DESC LIMIT 1) FROM nfce_documentos d WHERE d.modelo = 59 AND d.estacao = "
                                    "$1::integer AND d.situacao IN ($2, $3) ORDER BY d.id"),
                     {N(estacao), kSATACancelar, kNFCeAutorizado});
    for (const auto& l : r.linhas) {
        const int id = Int(l[0]);
        const QString nome = NomeCupomSAT(Int(l[1]), QStringLiteral("CFe") + Txt(l[2]));
        if (Txt(l[4]) == QLatin1String("t")) {
            DadosDocumentoNFCe dados;
            dados.numeroVenda = Int(l[5]);
            AtualizarDocumentoNFCe(db, id, kNFCeFechado, dados);
            continue;
        }
        QString cancelamento, erro;
        bool recusou = false;
        if (!CancelarNoSAT(SAT(), Txt(l[3]), cancelamento, erro, &recusou)) {
            // Refused past its time the device never cancels it: it stands without its sale, told
            // once, and no longer holds the station's sales back.
            if (recusou && ForaDoPrazoDeCancelamento(Txt(l[3]))) {
                AtualizarDocumentoNFCe(db, id, kSATSemVenda);
                aviso += (aviso.isEmpty() ? QString() : QStringLiteral("\r")) + nome +
                         QStringLiteral(" foi emitido sem que sua venda fosse lançada e não pode mais ser cancelado (%1 "
                                        "minutos após a emissão): ele fica emitido sem venda; informe a contabilidade.")
                             .arg(kMinutosCancelamentoSAT);
                continue;
            }
            AtualizarDocumentoNFCe(db, id, kSATACancelar);
            return nome + QStringLiteral(" foi emitido sem que sua venda fosse lançada e não pôde ser cancelado: ") +
                   erro + QStringLiteral("\rNenhuma venda SAT será emitida nesta estação até que ele seja cancelado.");
        }
        DadosDocumentoNFCe dados;
        dados.xmlRetorno = cancelamento;
        AtualizarDocumentoNFCe(db, id, kNFCeCancelado, dados);
    }
    return {};
}

DocumentoFiscal EmissorFiscalEstacao::EmitirSAT(QSqlDatabase db, const UFuncoesVendas::PedidoDocumentoFiscal& pedido) const
{
    DocumentoFiscal d;
    d.sat = true;
    try {
        std::lock_guard<std::mutex> arrendamento(fiscalconfig::ArrendamentoSAT());
        RIDOzSAT& sat = SAT();
        d.mensagem = CancelarCuponsPendentes(db, pedido.estacao, d.liquidacao);
        if (!d.mensagem.isEmpty())
            return d;
        sat.ConsultarSAT();
        if (sat.Resposta().codigoDeRetorno() != 8000) {
            d.mensagem = kMensagemSATAusente;
            return d;
        }
        const VendaLidaNFCe v = [&] {
            std::lock_guard<std::mutex> l(emitentesMutex_);
            return LerVendaNFCe(db, pedido, Loja(), emitentes_[db.connectionName()]);
        }();
        IdentificacaoCFe id;
        id.numeroCaixa = pedido.estacao;
        id.casasValorUnitario = fiscalconfig::EstacaoFiscal().vValorUnCasasDecimais;
        if (const auto c = fiscalconfig::ConfiguracaoAtual())
            id.site = c->siteSAT;
        // A coupon the device issued for another sale whose program stopped before the answer holds
        // the device back: cancelled after the operator's yes, then this sale is sent; once.
        QString enviado;
        for (bool cancelouRetido = false;;) {
            sat.InicializaCFe();
            const ResultadoMontagem m = MontarCFeVenda(v.emitente, v.cabecalho, v.itens, id, sat.CFe());
            if (!m.ok()) {
                d.mensagem = m.erro + QStringLiteral("\r") + kMensagemSATNaoLancada;
                return d;
            }
            const QByteArray dados = sat.CFe().GerarXML(true);
            d.xmlGerado = QString::fromUtf8(dados);
            enviado = ResumoCFe(sat.CFe());
            try {
                sat.EnviarDadosVenda(dados);
                break;
            } catch (const ERIDOzSATCupomRetido& retido) {
                if (cancelouRetido) throw;
                d.mensagem = CancelarCupomRetido(db, sat, pedido, retido);
                if (!d.mensagem.isEmpty()) return d;
                cancelouRetido = true;
            }
        }
        if (sat.Resposta().codigoDeRetorno() != 6000) {
            d.mensagem = QStringLiteral("Erro Ao Enviar dados da Venda: ") + RespostaSAT(sat);
            return d;
        }
        const pcnCFe::TCFe& cfe = sat.CFe();
        // A coupon that is not this sale's (another sale's, another amount) is not posted with it:
        // two sales would claim one coupon and this one would have none. One the station already
        // knows (another sale's, or one left without its sale) stays as it is; a new one was issued
        // for nothing and is cancelled as a coupon without its sale.
        const QString digitos = VIRaUtil::OnlyNumber(cfe.infCFe.ID);
        const bool conhecido = digitos.size() == 44 && CupomJaConhecido(db, digitos, pedido.numeroVenda);
        if (digitos.size() != 44 || conhecido || ResumoCFe(cfe) != enviado) {
            d.mensagem = QStringLiteral("O SAT respondeu com o cupom nº %1 (chave CFe%2, R$ %3), que não é o desta venda. ")
                             .arg(cfe.ide.nCFe)
                             .arg(cfe.infCFe.ID, cfe.Total.vCFe.toStringBR(2, true));
            if (digitos.size() == 44 && !conhecido) {
                DocumentoFiscal semVenda;
                semVenda.numero = cfe.ide.nCFe;
                semVenda.chave = QStringLiteral("CFe") + digitos;
                semVenda.xmlGerado = d.xmlGerado;
                semVenda.xmlTransmitido = QString::fromUtf8(cfe.XMLOriginal());
                semVenda.id = RegistrarCupomSAT(db, semVenda, cfe.ide.nserieSAT, 0, pedido.estacao);
                QString cancelamento, erro;
                const bool cancelado = CancelarNoSAT(sat, semVenda.xmlTransmitido, cancelamento, erro);
                if (semVenda.id > 0) {
                    DadosDocumentoNFCe dados;
                    if (cancelado) dados.xmlRetorno = cancelamento;
                    try {
                        AtualizarDocumentoNFCe(db, semVenda.id, cancelado ? kNFCeCancelado : kSATACancelar, dados);
                    } catch (const std::exception&) {
                    }
                }
                d.mensagem += cancelado ? QStringLiteral("Ele foi cancelado.\r")
                                        : QStringLiteral("Ele não pôde ser cancelado agora (%1); a próxima venda SAT desta "
                                                         "estação o cancelará antes de emitir outro cupom.\r")
                                              .arg(erro);
            } else {
                d.mensagem += QStringLiteral("Confira no SAT o último cupom emitido antes de vender de novo.\r");
            }
            d.mensagem += kMensagemSATNaoLancada;
            return d;
        }
        d.situacao = DocumentoFiscal::Situacao::Autorizado;
        d.numero = cfe.ide.nCFe;
        d.chave = QStringLiteral("CFe") + cfe.infCFe.ID;
        d.xmlTransmitido = QString::fromUtf8(cfe.XMLOriginal());
        d.id = RegistrarCupomSAT(db, d, cfe.ide.nserieSAT, pedido.numeroVenda, pedido.estacao);
    } catch (const std::exception& e) {
        d.situacao = DocumentoFiscal::Situacao::Recusado;
        d.mensagem = QStringLiteral("Ocorreu um erro inesperado: ") + QString::fromUtf8(e.what());
    }
    return d;
}

QString EmissorFiscalEstacao::CancelarCupomRetido(QSqlDatabase db, RIDOzSAT& sat,
                                                  const UFuncoesVendas::PedidoDocumentoFiscal& pedido,
                                                  const ERIDOzSATCupomRetido& retido) const
{
    const pcnCFe::TCFe& cfe = sat.CFe();
    const QString xml = QString::fromUtf8(cfe.XMLOriginal());
    const int numero = cfe.ide.nCFe, serie = cfe.ide.nserieSAT;
    const QString nome = NomeCupomSAT(numero, retido.Chave);
    const QString pergunta =
        nome + QStringLiteral(", de R$ %1, foi emitido pelo SAT para uma venda com outros itens que não foi lançada (o "
                              "programa parou enquanto o SAT respondia).\rCancelar esse cupom no SAT e emitir esta "
                              "venda?\r(Não: nada é emitido agora; confirmada com os mesmos itens, aquela venda é lançada "
                              "com esse cupom.)")
                   .arg(cfe.Total.vCFe.toStringBR(2, true));
    if (!pedido.pergunta || !pedido.pergunta(pergunta))
        return retido.Message() + QStringLiteral("\r") + kMensagemSATNaoLancada;
    QString cancelamento, erro;
    if (!CancelarNoSAT(sat, xml, cancelamento, erro))
        return nome + QStringLiteral(" não pôde ser cancelado: ") + erro + QStringLiteral("\r") + kMensagemSATNaoLancada;
    // kept in the station's journal as the device's coupon, cancelled, with no sale
    DocumentoFiscal c;
    c.numero = numero;
    c.chave = retido.Chave;
    c.xmlTransmitido = xml;
    const int idRetido = RegistrarCupomSAT(db, c, serie, 0, pedido.estacao);
    if (idRetido > 0) {
        DadosDocumentoNFCe dados;
        dados.xmlRetorno = cancelamento;
        try {
            AtualizarDocumentoNFCe(db, idRetido, kNFCeCancelado, dados);
        } catch (const std::exception&) {
        }
    }
    return {};
}

QString EmissorFiscalEstacao::CancelarCupomSemVenda(QSqlDatabase db, const DocumentoFiscal& d) const
{
    QString cancelamento, erro;
    bool cancelado = false;
    try {
        std::lock_guard<std::mutex> arrendamento(fiscalconfig::ArrendamentoSAT());
        cancelado = CancelarNoSAT(SAT(), d.xmlTransmitido, cancelamento, erro);
    } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what());
    }
    const QString nome = NomeCupomSAT(d.numero, d.chave);
    try {
        if (d.id > 0) {
            DadosDocumentoNFCe dados;
            if (cancelado)
                dados.xmlRetorno = cancelamento;
            AtualizarDocumentoNFCe(db, d.id, cancelado ? kNFCeCancelado : kSATACancelar, dados);
        }
    } catch (const std::exception&) {
    }
    if (cancelado)
        return nome + QStringLiteral(" foi cancelado (") + kJustificativaContingenciaNFCe + QStringLiteral(").");
    return nome + QStringLiteral(" foi emitido e não pôde ser cancelado agora: ") + erro +
           QStringLiteral("\rA próxima venda SAT desta estação o cancelará antes de emitir outro cupom.");
}

CancelamentoFiscal EmissorFiscalEstacao::CancelarSAT(QSqlDatabase db, int numeroVenda) const
{
    using namespace UFuncoesVendas::sql;
    CancelamentoFiscal c;
    const auto r = Q(db,
                     QStringLiteral("SELECT COALESCE(xml_transmitido, ''), COALESCE(chave_cfe, '') FROM vendas1 WHERE "
                                    "numero = $1::integer"),
                     {N(numeroVenda)});
    if (r.vazio() || Txt(r.linhas[0][0]).isEmpty()) {
        c.mensagem = QStringLiteral("A venda não foi estornada! A venda não tem cupom SAT.");
        return c;
    }
    QString erro;
    try {
        std::lock_guard<std::mutex> arrendamento(fiscalconfig::ArrendamentoSAT());
        RIDOzSAT& sat = SAT();
        c.cancelado = CancelarNoSAT(sat, Txt(r.linhas[0][0]), c.xml, erro);
        // The cancellation receipt; a printer that fails changes nothing of the cancellation.
        if (c.cancelado) {
            try {
                ImprimirCancelamentoSAT(ExtratoSAT(), sat.CFe(), sat.CFeCanc());
            } catch (const std::exception&) {
            }
        }
    } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what());
    }
    if (!c.cancelado) {
        // The device kept the coupon: the sale stays posted with it.
        c.mensagem = QStringLiteral("Ocorreu algum problema no cancelamento do SAT ERRO: ") + erro +
                     QStringLiteral("\rA venda de  nº %1 não foi estornada.").arg(numeroVenda);
        return c;
    }
    try {
        Q(db,
          QStringLiteral("UPDATE nfce_documentos SET situacao = $2, xml_retorno = $3, atualizado = CURRENT_TIMESTAMP "
                         "WHERE modelo = 59 AND chave = $1"),
          {Txt(r.linhas[0][1]).mid(3), kNFCeCancelado, c.xml});
    } catch (const std::exception&) {
    }
    return c;
}

}  // namespace VendaFiscal
