#include "shell/principal/parametros/dmgerais.h"

#include "shell/funcoes_sql.h"
#include "platform/exception.h"

#include <algorithm>

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

namespace shell {
namespace {

TDMGerais* g_dm = nullptr;

struct Definicao {
    const char* nome;
    const char* tabela;
    const char* sql;
    bool obrigatorio;
};

// The module's sets, in the order it opens them.
const Definicao kDefinicoes[] = {
    {"ParametrosNFE", "PARAMETROS_NOTA", "SELECT * FROM PARAMETROS_NOTA WHERE ESTACAO = :pEst ORDER BY LOJA", true},
    {"ParametrosAgenda", "PARAMETROS_AGENDA", "SELECT * FROM PARAMETROS_AGENDA WHERE ESTACAO = :pEst", true},
    {"ParametrosBackup", "PARAMETROS_BACKUP", "SELECT * FROM PARAMETROS_BACKUP WHERE ESTACAO = :pEst", true},
    {"ParametrosAparencia", "APARENCIA", "SELECT * FROM APARENCIA WHERE ESTACAO = :pEst", false},
    {"ParametrosGerais", "PARAMETROS_GERAIS_MOVIMENTO", "SELECT * FROM PARAMETROS_GERAIS_MOVIMENTO WHERE ESTACAO = :pEst", true},
    {"ParametrosProdutos", "PARAMETROS_PRODUTOS", "SELECT * FROM PARAMETROS_PRODUTOS WHERE ESTACAO =:pEst", true},
    {"ParametrosVendas", "PARAMETROS_VENDA", "SELECT * FROM PARAMETROS_VENDA WHERE ESTACAO = :pEst", true},
    {"ParametrosPontos", "PROGRAMA_PONTOS", "SELECT * FROM PROGRAMA_PONTOS LIMIT 1", false},
    {"ParametrosBoletos", "PARAMETROS_BOLETO", "SELECT * FROM PARAMETROS_BOLETO WHERE ESTACAO = :pEst", true},
    {"ParametrosMesas", "PARAMETROS_MESA", "SELECT * FROM PARAMETROS_MESA WHERE ESTACAO = :pEst", false},
    {"ParametrosCaixa", "PARAMETROS_CAIXA", "SELECT * FROM PARAMETROS_CAIXA WHERE ESTACAO = :pEst", true},
    {"ParametrosCondicional", "PARAMETROS_CONDICIONAL", "SELECT * FROM PARAMETROS_CONDICIONAL WHERE ESTACAO = :pEst", true},
    {"ParametrosOrcamentos", "PARAMETROS_ORCAMENTO", "SELECT * FROM PARAMETROS_ORCAMENTO WHERE ESTACAO = :pEst", true},
    {"ParametrosOs", "PARAMETROS_OS", "SELECT * FROM PARAMETROS_OS WHERE ESTACAO = :pEst", true},
    {"ParametrosCartao", "PARAMETROS_CARTAO", "SELECT * FROM PARAMETROS_CARTAO WHERE ESTACAO = :pEst", true},
    {"ParametrosSPC", "PARAMETROS_SPC", "SELECT * FROM PARAMETROS_SPC WHERE ESTACAO = :pEst", true},
    {"ParametrosSMS", "PARAMETROS_SMS", "SELECT * FROM PARAMETROS_SMS WHERE ESTACAO = :pEst", true},
    {"ParametrosBalanca", "PARAMETROS_BALANCA", "SELECT * FROM PARAMETROS_BALANCA WHERE ESTACAO = :pEst", true},
    {"ParametrosPDV", "PARAMETROS_PDV", "SELECT * FROM PARAMETROS_PDV WHERE ESTACAO = :pEst", false},
    {"ParametrosBalancaPDV", "PARAMETROS_BALANCA_PDV", "SELECT * FROM PARAMETROS_BALANCA_PDV WHERE ESTACAO = :pEst", false},
    {"ParametrosSATPDV", "PARAMETROS_SAT_PDV", "SELECT * FROM PARAMETROS_SAT_PDV WHERE ESTACAO = :pEst", false},
    {"ParametrosCartaoPonto", "PARAMETROS_PONTO", "SELECT * FROM PARAMETROS_PONTO LIMIT 1", false},
    {"ParametrosClientes", "PARAMETROS_CLIENTES", "SELECT * FROM PARAMETROS_CLIENTES WHERE ESTACAO = :pEst", false},
    {"TabelaImagem", "parametros_nota", "SELECT estacao, loja, logo_pdv FROM parametros_nota WHERE estacao = :nEst ORDER BY loja", false},
};

const QString kCtid = QStringLiteral("qvr_ctid_");

QString comCtid(const QString& sql)
{
    // The row's physical address travels with it, so a post writes exactly the row read.
    QString s = sql;
    const int i = s.indexOf(QLatin1String("SELECT "), 0, Qt::CaseInsensitive);
    s.insert(i + 7, QStringLiteral("ctid::text AS %1, ").arg(kCtid));
    return s;
}

// The primary key columns of a table, in key order (empty when it has none).
QStringList chavePrimariaParametros(QSqlDatabase db, const QString& tabela)
{
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("SELECT a.attname FROM pg_index i JOIN pg_class c ON c.oid = i.indrelid JOIN "
                                    "pg_namespace n ON n.oid = c.relnamespace AND n.nspname = ANY (current_schemas(false)) JOIN "
                                    "LATERAL unnest(i.indkey) WITH ORDINALITY AS k(att, pos) ON true JOIN pg_attribute a "
                                    "ON a.attrelid = c.oid AND a.attnum = k.att WHERE i.indisprimary AND c.relname = "
                                    "lower(:wT) ORDER BY k.pos"),
                     {{QStringLiteral(":wT"), tabela}});
    QStringList r;
    while (q.next()) r << q.value(0).toString();
    return r;
}

}  // namespace

ConjuntoParametros::ConjuntoParametros(QString nome, QString tabela, QString sql, bool obrigatorio)
    : nome_(std::move(nome)), tabela_(std::move(tabela)), sql_(std::move(sql)), obrigatorio_(obrigatorio)
{
}

void ConjuntoParametros::Abrir(QSqlDatabase db, int estacao)
{
    estacao_ = estacao;
    std::vector<std::pair<QString, QVariant>> p;
    if (sql_.contains(QLatin1String(":pEst"))) p.emplace_back(QStringLiteral(":pEst"), estacao);
    if (sql_.contains(QLatin1String(":nEst"))) p.emplace_back(QStringLiteral(":nEst"), estacao);
    AbrirCom(db, sql_, p);
}

void ConjuntoParametros::AbrirCom(QSqlDatabase db, const QString& sql,
                                  const std::vector<std::pair<QString, QVariant>>& parametros)
{
    Fechar();
    db_ = db;
    QSqlQuery q(db);
    funcoes::Executa(q, comCtid(sql), funcoes::Parametros(parametros.begin(), parametros.end()));
    bool chaveLida = false;
    while (q.next()) {
        QSqlRecord r = q.record();
        ctids_.push_back(r.value(kCtid).toString());
        r.remove(r.indexOf(kCtid));
        if (!chaveLida) {
            chaveLida = true;
            chave_ = chavePrimariaParametros(db, tabela_);
            for (const QString& k : chave_)
                if (r.indexOf(k) < 0 || !funcoes::IdentificadorValido(k)) {
                    chave_.clear();
                    break;
                }
        }
        std::vector<QVariant> k;
        for (const QString& c : chave_) k.push_back(r.value(c));
        chaves_.push_back(std::move(k));
        linhas_.push_back(r);
    }
    aberto_ = true;
    atual_ = linhas_.empty() ? -1 : 0;
    if (aposAbrir) aposAbrir(*this);
}

void ConjuntoParametros::Fechar()
{
    const bool estava = aberto_;
    linhas_.clear();
    ctids_.clear();
    chaves_.clear();
    chave_.clear();
    atual_ = -1;
    editando_ = false;
    alterados_.clear();
    aberto_ = false;
    if (estava && aposFechar) aposFechar(*this);
}

void ConjuntoParametros::Mover(int linha)
{
    if (linha < 0 || linha >= Linhas() || linha == atual_) return;
    if (editando_) Post();
    atual_ = linha;
    if (aposRolar) aposRolar(*this);
}

bool ConjuntoParametros::TemCampo(const QString& coluna) const
{
    return !linhas_.empty() && linhas_.front().indexOf(coluna) >= 0;
}

QVariant ConjuntoParametros::Valor(const QString& coluna) const
{
    if (atual_ < 0) return {};
    const QSqlRecord& r = linhas_[size_t(atual_)];
    const int i = r.indexOf(coluna);  // QSqlRecord compares names without case
    return i < 0 ? QVariant() : r.value(i);
}

QString ConjuntoParametros::Texto(const QString& coluna) const { return Valor(coluna).toString(); }

bool ConjuntoParametros::Logico(const QString& coluna) const
{
    const QVariant v = Valor(coluna);
    if (v.isNull()) return false;
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    const QString s = v.toString().trimmed().toUpper();
    return s == QLatin1String("S") || s == QLatin1String("T") || s == QLatin1String("TRUE") || s == QLatin1String("1");
}

int ConjuntoParametros::Inteiro(const QString& coluna) const { return Valor(coluna).toInt(); }

QVariantMap ConjuntoParametros::Registro() const
{
    QVariantMap m;
    if (atual_ < 0) return m;
    const QSqlRecord& r = linhas_[size_t(atual_)];
    for (int i = 0; i < r.count(); ++i) m.insert(r.fieldName(i), r.value(i));
    return m;
}

void ConjuntoParametros::Definir(const QString& coluna, const QVariant& valor)
{
    if (atual_ < 0) throw Exception(QStringLiteral("Não há registro de %1 para alterar.").arg(tabela_));
    QSqlRecord& r = linhas_[size_t(atual_)];
    const int i = r.indexOf(coluna);
    if (i < 0) throw Exception(QStringLiteral("A tabela %1 não tem a coluna %2.").arg(tabela_, coluna));
    r.setValue(i, valor);
    editando_ = true;
    const QString nome = r.fieldName(i);
    if (std::find(alterados_.begin(), alterados_.end(), nome) == alterados_.end()) alterados_.push_back(nome);
}

void ConjuntoParametros::Post()
{
    if (!editando_) return;
    const QSqlRecord& r = linhas_[size_t(atual_)];
    QStringList sets;
    funcoes::Parametros p;
    int n = 0;
    for (const QString& c : alterados_) {
        if (!funcoes::IdentificadorValido(c)) continue;
        const QString nome = QStringLiteral(":p%1").arg(n++);
        sets << c + QStringLiteral(" = ") + nome;
        p.emplace_back(nome, r.value(c));
    }
    QStringList onde;
    std::vector<QVariant>& chave = chaves_[size_t(atual_)];
    if (!chave_.isEmpty()) {
        for (int i = 0; i < chave_.size(); ++i) {
            const QString nome = QStringLiteral(":w%1").arg(i);
            onde << chave_[i] + QStringLiteral(" = ") + nome;
            p.emplace_back(nome, chave[size_t(i)]);
        }
    } else {
        onde << QStringLiteral("ctid = CAST(:wCtid AS tid)");
        p.emplace_back(QStringLiteral(":wCtid"), ctids_[size_t(atual_)]);
    }
    QSqlQuery q(db_);
    funcoes::Executa(q, QStringLiteral("UPDATE %1 SET %2 WHERE %3 RETURNING ctid::text")
                            .arg(tabela_, sets.join(QStringLiteral(", ")), onde.join(QStringLiteral(" AND "))),
                     p);
    if (!q.next())
        throw Exception(QStringLiteral("O registro de %1 não foi encontrado para gravar: outra estação o apagou ou "
                                       "mudou a sua chave. Abra os parâmetros de novo.")
                            .arg(tabela_));
    ctids_[size_t(atual_)] = q.value(0).toString();
    for (size_t i = 0; i < chave.size(); ++i) chave[i] = r.value(chave_[int(i)]);
    editando_ = false;
    alterados_.clear();
    if (aposPost) aposPost(*this);
}

void ConjuntoParametros::Cancelar()
{
    editando_ = false;
    alterados_.clear();
}

TDMGerais::TDMGerais()
{
    for (const Definicao& d : kDefinicoes)
        conjuntos_.push_back(std::make_unique<ConjuntoParametros>(QLatin1String(d.nome), QLatin1String(d.tabela),
                                                                  QString::fromUtf8(d.sql), d.obrigatorio));
    for (auto& c : conjuntos_) {
        if (c->Nome() == QLatin1String("ParametrosNFE") || c->Nome() == QLatin1String("ParametrosAparencia")) {
            c->aposAbrir = [this](ConjuntoParametros& s) { gancho(s); };
            c->aposPost = [this](ConjuntoParametros& s) { gancho(s); };
            c->aposRolar = [this](ConjuntoParametros& s) {
                if (!s.Editando()) gancho(s);
            };
        }
        if (c->Nome() == QLatin1String("ParametrosAparencia"))
            // Never left closed: whoever closes it finds it open again on this station's row.
            c->aposFechar = [this](ConjuntoParametros& s) {
                if (db_.isValid()) s.Abrir(db_, estacao_);
            };
    }
}

TDMGerais::~TDMGerais()
{
    for (auto& c : conjuntos_) c->aposFechar = nullptr;
    if (g_dm == this) g_dm = nullptr;
}

ConjuntoParametros* TDMGerais::Procurar(const QString& nome)
{
    for (auto& c : conjuntos_)
        if (c->Nome().compare(nome, Qt::CaseInsensitive) == 0) return c.get();
    return nullptr;
}

ConjuntoParametros& TDMGerais::Conjunto(const QString& nome)
{
    ConjuntoParametros* c = Procurar(nome);
    if (!c) throw Exception(QStringLiteral("Conjunto de parâmetros desconhecido: %1").arg(nome));
    return *c;
}

bool TDMGerais::todosObrigatorios() const
{
    for (const auto& c : conjuntos_)
        if (c->Obrigatorio() && c->Vazio()) return false;
    return true;
}

void TDMGerais::DataModuleCreate(QSqlDatabase db, int estacao)
{
    db_ = db;
    estacao_ = estacao;
    replicadas_.clear();
    for (int rodada = 0; rodada < 2; ++rodada) {
        vQueryAtivas = false;
        for (auto& c : conjuntos_) c->Abrir(db, estacao);
        if (todosObrigatorios()) {
            vQueryAtivas = true;
            Atualizar();
            return;
        }
        if (rodada == 1) return;
        std::vector<QString> tabelas;
        for (auto& c : conjuntos_)
            if (c->Obrigatorio()) tabelas.push_back(c->Tabela());
        // Nothing copied may still mean the rows are there now: another program of this station,
        // started at the same moment, copied them first. The sets are read again either way.
        replicadas_ = ReplicarParametros(db, estacao, tabelas);
    }
}

void TDMGerais::RegistrarAtualizacao(std::function<void(TDMGerais&)> parte) { partes_.push_back(std::move(parte)); }

void TDMGerais::Atualizar()
{
    ++atualizacoes_;
    for (auto& p : partes_) p(*this);
}

void TDMGerais::gancho(ConjuntoParametros&)
{
    if (janelaPrincipalExiste && janelaPrincipalExiste()) Atualizar();
}

std::vector<QString> ReplicarParametros(QSqlDatabase db, int estacao, const std::vector<QString>& tabelas)
{
    std::vector<QString> feitas;
    QString atual;
    try {
        funcoes::EmTransacao(db, [&] {
            feitas.clear();
            for (const QString& t : tabelas) {
                atual = t;
                if (!funcoes::IdentificadorValido(t)) throw Exception(QStringLiteral("nome de tabela inválido"));
                if (funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM %1 WHERE estacao = :pE").arg(t),
                                      {{QStringLiteral(":pE"), estacao}}, db)
                        .toInt() > 0)
                    continue;
                QStringList colunas, valores;
                ColunasParaCopia(db, t, QStringLiteral(":pE"), &colunas, &valores);
                const bool fiscal = t.compare(QLatin1String("PARAMETROS_NOTA"), Qt::CaseInsensitive) == 0;
                const bool temOrigem = funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM %1 WHERE estacao = 1").arg(t),
                                                         {}, db)
                                           .toInt() > 0;
                if (temOrigem && estacao != 1) {
                    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE estacao = 1%4")
                                            .arg(t, colunas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")),
                                                 fiscal ? QString() : QStringLiteral(" LIMIT 1")),
                                        {{QStringLiteral(":pE"), estacao}}, db);
                } else if (fiscal) {
                    // The table's defaults; the store is part of the fiscal table's key.
                    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO %1 (estacao, loja) VALUES (:pE, 1)").arg(t),
                                        {{QStringLiteral(":pE"), estacao}}, db);
                } else {
                    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO %1 (estacao) VALUES (:pE)").arg(t),
                                        {{QStringLiteral(":pE"), estacao}}, db);
                }
                feitas.push_back(t);
            }
        });
    } catch (const std::exception& e) {
        throw Exception(QStringLiteral("Não foi possível copiar os parâmetros da estação %1 na tabela %2: %3")
                            .arg(estacao)
                            .arg(atual, QString::fromUtf8(e.what())));
    }
    return feitas;
}

void ColunasParaCopia(QSqlDatabase db, const QString& tabela, const QString& parametroEstacao, QStringList* colunas,
                      QStringList* valores)
{
    QSqlQuery c(db);
    funcoes::Executa(c,
                     QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = "
                                    "ANY (current_schemas(false)) AND lower(table_name) = lower(:wT) AND coalesce(column_default, '') "
                                    "NOT LIKE 'nextval(%' AND is_identity = 'NO' ORDER BY ordinal_position"),
                     {{QStringLiteral(":wT"), tabela}});
    while (c.next()) {
        const QString n = c.value(0).toString();
        if (!funcoes::IdentificadorValido(n)) continue;
        *colunas << n;
        *valores << (n.compare(QLatin1String("estacao"), Qt::CaseInsensitive) == 0 ? parametroEstacao : n);
    }
}

TDMGerais* DMGerais() { return g_dm; }
void DefinirDMGerais(TDMGerais* dm) { g_dm = dm; }

std::vector<EmpresaParametros> EmpresasDosParametros(QSqlDatabase db)
{
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT DISTINCT EMITENTE_CNPJ, EMITENTE_NOMEFANTASIA, LOJA FROM PARAMETROS_NOTA ORDER BY LOJA"));
    std::vector<EmpresaParametros> r;
    while (q.next()) r.push_back({q.value(1).toString(), q.value(0).toString(), q.value(2).toInt()});
    return r;
}

int GarantirParametrosNotaDaLoja(QSqlDatabase db, int estacao, int loja)
{
    auto existe = [&](const QString& sql, const funcoes::Parametros& p) { return funcoes::ValorSQL(sql, p, db).isValid(); };
    const QString daEstacao = QStringLiteral("select 1 from parametros_nota where estacao = :wE and loja = :wL");
    if (existe(daEstacao, {{QStringLiteral(":wE"), estacao}, {QStringLiteral(":wL"), loja}})) return loja;
    if (!existe(QStringLiteral("select 1 from parametros_nota where loja = :wL"), {{QStringLiteral(":wL"), loja}})) loja = 1;
    if (!existe(daEstacao, {{QStringLiteral(":wE"), estacao}, {QStringLiteral(":wL"), loja}})) {
        QStringList cols, vals;
        ColunasParaCopia(db, QStringLiteral("parametros_nota"), QStringLiteral(":pE"), &cols, &vals);
        // (another program of this station choosing the store at the same moment may write it first)
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO parametros_nota (%1) SELECT %2 FROM parametros_nota "
                                           "WHERE loja = :wL ORDER BY estacao LIMIT 1 ON CONFLICT DO NOTHING")
                                .arg(cols.join(QStringLiteral(", ")), vals.join(QStringLiteral(", "))),
                            {{QStringLiteral(":pE"), estacao}, {QStringLiteral(":wL"), loja}}, db);
    }
    return loja;
}

QString ConsultaParametrosNotaDaLoja()
{
    return QStringLiteral("select * from parametros_nota where estacao = :wE and loja = :wL");
}

}  // namespace shell
