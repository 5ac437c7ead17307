#include "invoicing/transport/entrada_transporte.h"

#include "shell/funcoes_sql.h"

#include <QSqlQuery>

#include <vector>

namespace transportdesk {

QString MensagemListaIncerta(const std::exception& e)
{
    return funcoes::MensagemDesfechoIncerto({QStringLiteral("a linha era incluída na lista"), QStringLiteral("ela foi incluída"),
                                             QStringLiteral("a lista do documento (aberto de novo)"),
                                             QStringLiteral("incluir de novo"), {}}) +
           u'\r' + funcoes::MensagemErroUsuario(e);
}

using Tipo = ResultadoTransporte::Tipo;

namespace {

// The lock's class: one per table, apart from every other advisory lock of the system.
QString classeTrava(const Descritor& d) { return QStringLiteral("hashtext('%1.numero')").arg(d.Tabela()); }

}  // namespace

QString EmUsoNaEmissao(const Descritor& d, int numero, const QString& acao)
{
    return QStringLiteral("O %1 %2 está aberto na emissão em outra estação: feche-o lá antes de %3.")
        .arg(QString::fromUtf8(d.sigla))
        .arg(numero)
        .arg(acao);
}

EstadoEntrada::~EstadoEntrada()
{
    try {
        Soltar();
    } catch (...) {
        // the connection gone: its locks went with it
    }
}

bool EstadoEntrada::Reter(int numero)
{
    if (m_retido == numero) return true;
    Soltar();
    const bool retido = funcoes::ValorSQL(QStringLiteral("SELECT pg_try_advisory_lock(%1, :pNum)").arg(classeTrava(m_d)),
                                          {{QStringLiteral(":pNum"), numero}}, m_db)
                            .toBool();
    if (retido) m_retido = numero;
    return retido;
}

void EstadoEntrada::Soltar()
{
    if (m_retido == 0) return;
    const int n = m_retido;
    m_retido = 0;
    funcoes::ValorSQL(QStringLiteral("SELECT pg_advisory_unlock(%1, :pNum)").arg(classeTrava(m_d)), {{QStringLiteral(":pNum"), n}}, m_db);
}

// A row holds nothing when every column but those "Novo" writes itself is blank as a new row has it
// (null, false, zero, blank text, the flags' 'N', the first tax situation's "000"), none of its lists
// has a row, and the journal never had its number: the number never reached a document.
int EstadoEntrada::Reaproveitado(const QDate& hoje)
{
    QString semListas;
    for (const QString& t : m_listas) semListas += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 l WHERE l.numero = t.numero)").arg(t);
    const QString vazios =
        QStringLiteral("SELECT t.numero FROM %1 t WHERE COALESCE(t.status, '') IN ('', :pStatus) "
                       "AND NOT EXISTS (SELECT 1 FROM jsonb_each(to_jsonb(t) - 'numero' - 'emissao' - 'status' - 'tipo_modal') c "
                       "WHERE NOT (c.value IN ('null', 'false', '0') OR (jsonb_typeof(c.value) = 'string' "
                       "AND btrim(c.value #>> '{}', ' 0') IN ('', 'N')))) "
                       "AND NOT EXISTS (SELECT 1 FROM nfe_operacoes o WHERE o.modelo = :pModelo AND o.numero = t.numero)%2")
            .arg(m_d.Tabela(), semListas);
    const funcoes::Parametros p = {{QStringLiteral(":pStatus"), kStatusEmDigitacao}, {QStringLiteral(":pModelo"), m_d.modelo}};
    QSqlQuery q(m_db);
    funcoes::Executa(q, vazios + QStringLiteral(" ORDER BY t.numero LIMIT 20"), p);
    std::vector<int> candidatos;
    while (q.next()) candidatos.push_back(q.value(0).toInt());
    for (int n : candidatos) {
        if (!Reter(n)) continue;  // another station's entry has it
        // still nothing in it now that no one else can take it (typed into and closed meanwhile?)
        funcoes::Parametros pn = p;
        pn.emplace_back(QStringLiteral(":pNum"), n);
        const bool vazio =
            funcoes::ValorSQL(QStringLiteral("SELECT EXISTS (%1 AND t.numero = :pNum)").arg(vazios), pn, m_db).toBool();
        if (!vazio) {
            Soltar();
            continue;
        }
        funcoes::ExecuteSQL(QStringLiteral("UPDATE %1 SET emissao = :pHoje, status = :pStatus WHERE numero = :pNum").arg(m_d.Tabela()),
                            {{QStringLiteral(":pHoje"), hoje}, {QStringLiteral(":pStatus"), kStatusEmDigitacao}, {QStringLiteral(":pNum"), n}},
                            m_db);
        return n;
    }
    return 0;
}

int EstadoEntrada::Novo(const QDate& hoje, const std::function<int()>& inserir)
{
    Soltar();
    int numero = Reaproveitado(hoje);
    if (numero == 0)
        // a new row holds nothing yet: claimed before its insert commits, so no other station's
        // "Novo" ever sees it free (a session lock outlives the transaction that took it)
        funcoes::EmTransacao(
            m_db,
            [&] {
                numero = inserir();
                if (!Reter(numero)) throw std::runtime_error("número novo já retido");
            },
            1, funcoes::Isolamento::LeituraConfirmada);
    m_numero = numero;
    m_editando = true;
    m_outraEstacao = false;
    m_botoes = {false, false, true};
    return numero;
}

bool EstadoEntrada::Abrir(int numero)
{
    const LinhaTransporte l = LerLinhaTransporte(m_db, m_d, numero);
    if (l.numero == 0) return false;
    m_outraEstacao = !Reter(numero);
    m_numero = numero;
    m_editando = false;
    const bool enviado = l.situacao != Situacao::EmDigitacao && l.situacao != Situacao::Gerado;
    m_botoes = {true, !enviado, false};
    return true;
}

QString EstadoEntrada::Alterar(const std::function<ResultadoTransporte(int)>& reabrir)
{
    if (m_numero == 0 || !m_botoes.alterar) return QStringLiteral("Este %1 não pode ser alterado.").arg(Sigla());
    // two entries writing one row field by field would each post over the other, and the one that
    // generates would sign what the other is still typing: the row is edited where it is held
    m_outraEstacao = !Reter(m_numero);
    if (m_outraEstacao) return EmUsoNaEmissao(m_d, m_numero, QStringLiteral("alterá-lo"));
    const LinhaTransporte l = LerLinhaTransporte(m_db, m_d, m_numero);
    if (l.situacao == Situacao::Gerado) {
        const ResultadoTransporte r = reabrir(m_numero);
        if (r.tipo == Tipo::Recusado) return r.mensagem;
        if (r.tipo != Tipo::SemAlteracao) {
            // already at the authority (recorded, or its recording pending): nothing to edit
            m_botoes = {true, false, false};
            return r.mensagem;
        }
    } else if (l.situacao != Situacao::EmDigitacao) {
        return QStringLiteral("Este %1 já foi transmitido: não pode ser alterado.").arg(Sigla());
    }
    m_editando = true;
    m_botoes = {false, false, true};
    return QString();
}

ResultadoTransporte EstadoEntrada::SalvarEGerar(const std::function<std::optional<ValidacaoEntrada>()>& falha,
                                                const std::function<ResultadoTransporte(int)>& gerar)
{
    if (!m_editando || !m_botoes.salvar)
        return ResultadoTransporte::De(Tipo::Recusado, QStringLiteral("Use Alterar para gerar este %1 de novo.").arg(Sigla()));
    if (const auto f = falha()) return ResultadoTransporte::De(Tipo::Recusado, f->mensagem);
    const ResultadoTransporte r = gerar(m_numero);
    if (r.tipo == Tipo::Gerado) {
        m_editando = false;
        m_botoes = {true, true, false};
    }
    return r;
}

void EstadoEntrada::Fechar()
{
    if (m_numero == 0 || !m_editando) {
        Soltar();
        return;
    }
    funcoes::ExecuteSQL(QStringLiteral("UPDATE %1 SET status = :pStatus WHERE numero = :pNum AND COALESCE(arquivo_gerado, '') = '' "
                                       "AND COALESCE(arquivo_transmitido, '') = ''")
                            .arg(m_d.Tabela()),
                        {{QStringLiteral(":pStatus"), kStatusEmDigitacao}, {QStringLiteral(":pNum"), m_numero}}, m_db);
    m_editando = false;
    Soltar();
}

}  // namespace transportdesk
