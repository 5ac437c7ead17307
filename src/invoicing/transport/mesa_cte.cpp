#include "invoicing/transport/mesa_cte.h"

#include "fiscal/transport/cte/component/vira_cte.h"
#include "invoicing/nfe/situacao_nota.h"
#include "invoicing/transport/preenchimento_cte.h"
#include "shell/funcoes_sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace transportdesk {

using Tipo = ResultadoTransporte::Tipo;
using nfedesk::OperacaoNFe;
using nfedesk::TipoOperacao;

namespace {
const QString kErroTransmissao = QStringLiteral("Ocorreu o Seguinte Erro na Transmissão do CTE: ");
const QString kErroGeracao = QStringLiteral("Ocorreu o seguinte erro Ao Gerar Cte ");
constexpr int kModelo = 57;
}  // namespace

LinhaTransporte LerLinhaTransporte(QSqlDatabase db, const Descritor& d, int numero)
{
    QSqlQuery q(db);
    const QString encerrado = d.documento == Documento::MDFe ? QStringLiteral("COALESCE(encerrado, 'N')") : QStringLiteral("'N'");
    funcoes::Executa(q,
                     QStringLiteral("SELECT COALESCE(status, ''), COALESCE(cstat, 0), COALESCE(cancelado, 'N'), %1, "
                                    "COALESCE(arquivo_gerado, ''), COALESCE(arquivo_transmitido, ''), COALESCE(%2, '') "
                                    "FROM %3 WHERE numero = :pNumero")
                         .arg(encerrado, QString::fromLatin1(d.colunaChave), d.Tabela()),
                     {{QStringLiteral(":pNumero"), numero}});
    LinhaTransporte l;
    if (!q.next()) return l;
    l.numero = numero;
    l.status = q.value(0).toString();
    l.gerado = q.value(4).toString().trimmed().toUtf8();
    l.transmitido = q.value(5).toString().trimmed().toUtf8();
    l.chave = q.value(6).toString().trimmed();
    LinhaSituacao s;
    s.status = l.status;
    s.cstat = q.value(1).toInt();
    s.cancelado = q.value(2).toString();
    s.encerrado = q.value(3).toString();
    s.temGerado = !l.gerado.isEmpty();
    s.temTransmitido = !l.transmitido.isEmpty();
    l.situacao = LerSituacao(s);
    return l;
}

MesaCTe::MesaCTe(QSqlDatabase db, nfedesk::DiarioOperacoes& diario, RIDOzCTe& cte, EmitenteTransporte emitente)
    : m_db(db), m_diario(diario), m_cte(cte), m_emitente(std::move(emitente)), m_gravacao(db, DescritorCTe())
{
}

ResultadoTransporte MesaCTe::Gerar(int numero)
{
    const std::optional<DadosCTe> d = LerDadosCTe(m_db, numero);
    if (!d) return ResultadoTransporte::De(Tipo::Recusado, QStringLiteral("CT-e %1 não encontrado.").arg(numero));
    const LinhaTransporte l = LerLinhaTransporte(m_db, DescritorCTe(), numero);
    if (l.situacao != Situacao::EmDigitacao)
        return ResultadoTransporte::De(Tipo::Recusado, QStringLiteral("Este CT-e já foi gerado: use Alterar para gerá-lo de novo."));
    m_cte.Conhecimentos().Clear();
    Conhecimento& k = m_cte.Conhecimentos().Add();
    const QString falta = PreencherCTe(*d, m_emitente, k.CTe());
    if (!falta.isEmpty()) {
        m_cte.Conhecimentos().Clear();
        return ResultadoTransporte::De(Tipo::Recusado, falta);
    }
    try {
        k.Assinar();
        k.Validar();
        m_gravacao.GravarGerado(numero, k.XMLAssinado(), k.NumID());
    } catch (const ERecusaGravacao& e) {
        return ResultadoTransporte::De(Tipo::Recusado, e.Mensagem());
    } catch (const std::exception& e) {
        return ResultadoTransporte::De(Tipo::Recusado, kErroGeracao + funcoes::MensagemErroUsuario(e));
    }
    return ResultadoTransporte::De(Tipo::Gerado, QStringLiteral("CTe Gerado com Sucesso!"));
}

ResultadoTransporte MesaCTe::Alterar(int numero)
{
    try {
        m_gravacao.Reabrir(numero);
    } catch (const ERecusaGravacao& e) {
        return ResultadoTransporte::De(Tipo::Recusado, e.Mensagem());
    }
    return ResultadoTransporte::De(Tipo::SemAlteracao, QString());
}

QString MesaCTe::Carregar(const LinhaTransporte& l)
{
    m_cte.Conhecimentos().Clear();
    if (l.gerado.isEmpty() || !m_cte.Conhecimentos().LoadFromString(l.gerado) || m_cte.Conhecimentos().Count() != 1) {
        m_cte.Conhecimentos().Clear();
        return kSemXmlTransporte;
    }
    return QString();
}

ResultadoTransporte MesaCTe::GravarCarregado(int numero, Tipo tipo)
{
    Conhecimento& k = m_cte.Conhecimentos()[0];
    RespostaTransporte r;
    r.cStat = k.cStat();
    r.xMotivo = k.Msg().trimmed();
    r.chave = k.NumID();
    r.protocolo = k.CTe().procCTe.nProt.trimmed();
    r.recibo = r.protocolo;
    r.xml = k.XMLOriginal();
    r.nomeArquivo = QFileInfo(k.NomeArq).fileName();
    if (r.nomeArquivo.isEmpty()) r.nomeArquivo = k.CalcularNomeArquivo();
    bool mudou = false;
    try {
        mudou = m_gravacao.Gravar(numero, r);
    } catch (const std::exception& e) {
        // the journal row stays open with the answer: "Resolver pendências" records it
        return ResultadoTransporte::De(Tipo::NaoGravado, kErroTransmissao + funcoes::MensagemErroUsuario(e), r.cStat);
    }
    m_cte.FecharPendente(r.chave);
    if (tipo == Tipo::Atualizado)
        return mudou ? ResultadoTransporte::De(Tipo::Atualizado,
                                               QStringLiteral("Este CTE já Havia Sido Transmitido, Dados Atualizados Com sucesso!"),
                                               r.cStat)
                     : ResultadoTransporte::De(Tipo::SemAlteracao, QString(), r.cStat);
    if (nfedesk::CstatDenegada(r.cStat))
        return ResultadoTransporte::De(Tipo::Denegado, QStringLiteral("CTE Denegado, Este CTE não poderá ser impresso  nem Cancelado"),
                                       r.cStat);
    return ResultadoTransporte::De(Tipo::Autorizado, QStringLiteral("CTE Transmitido com Sucesso"), r.cStat);
}

bool MesaCTe::ConsultarCarregado(int numero, ResultadoTransporte& res)
{
    Conhecimento& k = m_cte.Conhecimentos()[0];
    try {
        TCTeConsulta& q = m_cte.WebServices().Consulta();
        q.CTeChave = k.NumID();
        q.Executar();
    } catch (const std::exception&) {
        return false;  // unknown to the authority, or no answer: the send decides
    }
    if (!k.Processado() || k.CTe().procCTe.nProt.trimmed().isEmpty()
        || !(nfedesk::CstatAutorizada(k.cStat()) || nfedesk::CstatDenegada(k.cStat())))
        return false;
    res = GravarCarregado(numero, Tipo::Atualizado);
    return true;
}

std::optional<ResultadoTransporte> MesaCTe::Resolver(const OperacaoNFe& op)
{
    const LinhaTransporte l = LerLinhaTransporte(m_db, DescritorCTe(), op.numero);
    if (op.tipo != TipoOperacao::Autorizacao)
        return ResultadoTransporte::De(Tipo::Pendente, QStringLiteral("O CT-e %1 tem uma operação pendente (%2).")
                                                           .arg(op.numero)
                                                           .arg(nfedesk::LegendaOperacao(op.tipo)));
    // the answer the journal kept is the authority's own: recorded without a request
    if (!op.resposta.isEmpty() && (nfedesk::CstatAutorizada(op.cStat) || nfedesk::CstatDenegada(op.cStat))) {
        m_cte.Conhecimentos().Clear();
        if (m_cte.Conhecimentos().LoadFromString(op.resposta) && m_cte.Conhecimentos().Count() == 1
            && m_cte.Conhecimentos()[0].Processado())
            return GravarCarregado(op.numero, Tipo::Autorizado);
    }
    if (const QString erro = Carregar(l); !erro.isEmpty()) return ResultadoTransporte::De(Tipo::Recusado, erro);
    ResultadoTransporte res;
    if (ConsultarCarregado(op.numero, res)) return res;
    if (m_cte.WebServices().Consulta().cStat == 217) {
        // the authority never had it: the row closes and the number is free to send
        try {
            nfedesk::DiarioOperacoes::Fechar(m_db, kLojaTransporte, op.numero, TipoOperacao::Autorizacao,
                                             nfedesk::kOperacaoNaoEnviada, kModelo);
        } catch (const std::exception& e) {
            return ResultadoTransporte::De(Tipo::Pendente, kErroTransmissao + funcoes::MensagemErroUsuario(e));
        }
        return std::nullopt;
    }
    return ResultadoTransporte::De(Tipo::Pendente,
                                   QStringLiteral("A SEFAZ não respondeu sobre o CT-e %1: tente Resolver pendências mais tarde.")
                                       .arg(op.numero));
}

ResultadoTransporte MesaCTe::Transmitir(int numero)
{
    const LinhaTransporte l = LerLinhaTransporte(m_db, DescritorCTe(), numero);
    if (l.numero == 0) return ResultadoTransporte::De(Tipo::Recusado, QStringLiteral("CT-e %1 não encontrado.").arg(numero));
    if (l.gerado.isEmpty()) return ResultadoTransporte::De(Tipo::Recusado, kSemXmlTransporte);
    if (l.situacao != Situacao::Gerado)
        return ResultadoTransporte::De(Tipo::Recusado, QStringLiteral("Este CT-e não pode ser transmitido: ") + l.status);
    if (!m_diario.Travar(kLojaTransporte, numero, kModelo))
        return ResultadoTransporte::De(Tipo::Pendente, m_diario.MensagemOcupada(kLojaTransporte, numero, kModelo));
    nfedesk::TravaOperacao trava{m_diario, kLojaTransporte, numero, kModelo};
    if (const auto aberta = m_diario.Aberta(kLojaTransporte, numero, kModelo))
        if (auto r = Resolver(*aberta)) return *r;

    if (const QString erro = Carregar(l); !erro.isEmpty()) return ResultadoTransporte::De(Tipo::Recusado, erro);
    ResultadoTransporte consultada;
    if (ConsultarCarregado(numero, consultada)) return consultada;

    Conhecimento& k = m_cte.Conhecimentos()[0];
    OperacaoNFe op;
    op.loja = kLojaTransporte;
    op.modelo = kModelo;
    op.numero = numero;
    op.serie = k.CTe().ide.serie;
    op.chave = k.NumID();
    op.tipo = TipoOperacao::Autorizacao;
    try {
        m_diario.Abrir(op);
    } catch (const nfedesk::EOperacaoOcupada& e) {
        return ResultadoTransporte::De(Tipo::Pendente, e.Mensagem());
    } catch (const std::exception& e) {
        return ResultadoTransporte::De(Tipo::Recusado, kErroTransmissao + funcoes::MensagemErroUsuario(e));
    }

    QString erroEnvio;
    try {
        m_cte.Enviar(QString::number(numero));
    } catch (const std::exception& e) {
        erroEnvio = funcoes::MensagemErroUsuario(e);
    }
    const int cStat = k.Processado() ? k.cStat() : m_cte.WebServices().Enviar().cStat;
    const auto guardar = [&](const QByteArray& resposta) {
        try {
            m_diario.Responder(op, cStat, k.Processado() ? k.Msg() : m_cte.WebServices().Enviar().xMotivo, resposta);
        } catch (const std::exception&) {
            // the recording below closes the row; a failure here leaves it "enviando" and settled by consultation
        }
    };
    if (k.Processado() && !k.CTe().procCTe.nProt.trimmed().isEmpty()
        && (nfedesk::CstatAutorizada(cStat) || nfedesk::CstatDenegada(cStat))) {
        guardar(k.XMLOriginal());
        return GravarCarregado(numero, nfedesk::CstatAutorizada(cStat) ? Tipo::Autorizado : Tipo::Denegado);
    }
    if (cStat > 0) {
        // refused by the authority: the row stays "Gerado" and may be sent again
        guardar(QByteArray());
        try {
            nfedesk::DiarioOperacoes::Fechar(m_db, kLojaTransporte, numero, TipoOperacao::Autorizacao, nfedesk::kOperacaoRecusada,
                                             kModelo);
        } catch (const std::exception&) {
            // left open: settled by consultation (217 closes it)
        }
        return ResultadoTransporte::De(Tipo::Rejeitado, kErroTransmissao + erroEnvio, cStat);
    }
    return ResultadoTransporte::De(
        Tipo::Pendente,
        kErroTransmissao + erroEnvio
            + QStringLiteral("\nA resposta da SEFAZ não chegou: o CT-e fica pendente até Resolver pendências."));
}

std::vector<MesaCTe::PendenciaResolvida> MesaCTe::ResolverPendencias()
{
    std::vector<PendenciaResolvida> out;
    for (const OperacaoNFe& op : m_diario.Abertas(std::nullopt, kModelo)) {
        PendenciaResolvida p{op, {}};
        if (!m_diario.Travar(op.loja, op.numero, kModelo)) {
            p.resultado = ResultadoTransporte::De(Tipo::Pendente, m_diario.MensagemOcupada(op.loja, op.numero, kModelo));
            out.push_back(p);
            continue;
        }
        nfedesk::TravaOperacao trava{m_diario, op.loja, op.numero, kModelo};
        const auto aberta = m_diario.Aberta(op.loja, op.numero, kModelo);
        if (!aberta) continue;  // settled meanwhile
        const auto r = Resolver(*aberta);
        p.resultado = r ? *r
                        : ResultadoTransporte::De(Tipo::SemAlteracao,
                                                  QStringLiteral("O CT-e %1 não chegou à SEFAZ: pode ser transmitido de novo.")
                                                      .arg(op.numero));
        out.push_back(p);
    }
    return out;
}

ResultadoTransporte MesaCTe::Exportar(int numero, const QString& pasta)
{
    const LinhaTransporte l = LerLinhaTransporte(m_db, DescritorCTe(), numero);
    if (l.transmitido.isEmpty())
        return ResultadoTransporte::De(Tipo::Recusado, QStringLiteral("Este CT-e não tem XML transmitido para exportar."));
    QFile f(QDir(pasta).filePath(QStringLiteral("CTe_%1.xml").arg(numero)));
    if (!f.open(QIODevice::WriteOnly) || f.write(l.transmitido) != l.transmitido.size())
        return ResultadoTransporte::De(Tipo::Recusado, QStringLiteral("Não foi possível gravar %1: %2").arg(f.fileName(), f.errorString()));
    return ResultadoTransporte::De(Tipo::Exportado, QStringLiteral("XML Gerado Com Sucesso!"));
}

int MesaCTe::Duplicar(int numero)
{
    // every column but the number and what belongs to the source's own life with the authority
    static const QStringList kFora = {QStringLiteral("numero"), QStringLiteral("chave_cte"), QStringLiteral("status"),
                                      QStringLiteral("recibo_cte"), QStringLiteral("protocolo_cte"),
                                      QStringLiteral("protocolo_cancelamento_cte"), QStringLiteral("arquivo_transmitido"),
                                      QStringLiteral("arquivo_gerado"), QStringLiteral("arquivo_cancelado"),
                                      QStringLiteral("cancelado"), QStringLiteral("cstat"), QStringLiteral("nome_arquivo")};
    QSqlQuery c(m_db);
    funcoes::Executa(c, QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() "
                                       "AND table_name = 'cte' ORDER BY ordinal_position"));
    QStringList colunas;
    while (c.next())
        if (!kFora.contains(c.value(0).toString().toLower())) colunas << c.value(0).toString();
    const QString lista = colunas.join(QStringLiteral(", "));
    int novo = 0;
    funcoes::EmTransacao(m_db, [&] {
        novo = funcoes::ValorSQL(QStringLiteral("INSERT INTO cte (%1) SELECT %1 FROM cte WHERE numero = :pNum RETURNING numero").arg(lista),
                                 {{QStringLiteral(":pNum"), numero}}, m_db)
                   .toInt();
        for (const char* filha : {"cte_notas_referenciadas (numero, nfe_referenciada, loja) SELECT :pNovo, nfe_referenciada, loja",
                                  "cte_componentes (numero, componente, valor, loja) SELECT :pNovo, componente, valor, loja",
                                  "cte_unidades (numero, un, tipo_medida, qtd, loja) SELECT :pNovo, un, tipo_medida, qtd, loja"}) {
            const QString f = QString::fromLatin1(filha);
            const QString tabela = f.left(f.indexOf(QLatin1Char(' ')));
            funcoes::ExecuteSQL(QStringLiteral("INSERT INTO %1 FROM %2 WHERE numero = :pNum ORDER BY codigo").arg(f, tabela),
                                {{QStringLiteral(":pNovo"), novo}, {QStringLiteral(":pNum"), numero}}, m_db);
        }
        funcoes::ExecuteSQL(QStringLiteral("UPDATE cte SET status = :pStatus WHERE numero = :pNovo"),
                            {{QStringLiteral(":pStatus"), kStatusEmDigitacao}, {QStringLiteral(":pNovo"), novo}}, m_db);
    });
    return novo;
}

}  // namespace transportdesk
