#include "consulta.h"

#include "platform/decimal.h"
#include "platform/pg/pgdireto.h"
#include "shell/estacao.h"

#include <QSqlDriver>
#include <QRegularExpression>
#include <QSqlError>

#include <stdexcept>

namespace relatorios {

MontadorConsulta& MontadorConsulta::add(const QString& fragmento)
{
    linhas_ << fragmento;
    return *this;
}

MontadorConsulta& MontadorConsulta::bind(const QString& nome, const QVariant& valor)
{
    QString n = nome.startsWith(QLatin1Char(':')) ? nome : QLatin1Char(':') + nome;
    for (auto& p : parametros_)
        if (p.first == n) { p.second = valor; return *this; }
    parametros_.emplace_back(n, valor);
    return *this;
}

MontadorConsulta& MontadorConsulta::filtro(const QString& fragmento, const QString& nome, const QVariant& valor)
{
    add(fragmento);
    return bind(nome, valor);
}

void MontadorConsulta::abrir(QSqlQuery& consulta) const
{
    consulta.setForwardOnly(true);
    report::PrepararConsultaExata(consulta);
    funcoes::Executa(consulta, sql(), parametros_);
}

std::shared_ptr<report::VisaoDados> MontadorConsulta::ler(QSqlDatabase db) const
{
    QSqlQuery q(db);
    abrir(q);
    return report::VisaoDados::daConsulta(q);
}

namespace {

// PostgreSQL's type OIDs the rows are converted by, as the SQL layer gives them.
enum OidColunaPg : unsigned {
    kOidBool = 16, kOidBytea = 17, kOidInt8 = 20, kOidInt2 = 21, kOidInt4 = 23, kOidFloat4 = 700, kOidFloat8 = 701,
    kOidDate = 1082, kOidTime = 1083, kOidTimestamp = 1114, kOidTimestampTz = 1184, kOidNumeric = 1700
};

QVariant valorDaColuna(const pgdireto::Valor& v, unsigned tipo)
{
    switch (tipo) {
    case kOidBool: return v ? QVariant(*v == QLatin1String("t")) : QVariant(QMetaType(QMetaType::Bool));
    case kOidInt2:
    case kOidInt4: return v ? QVariant(v->toInt()) : QVariant(QMetaType(QMetaType::Int));
    case kOidInt8:
        // as the SQL layer hands it: unsigned when not negative
        if (!v) return QVariant(QMetaType(QMetaType::LongLong));
        return v->startsWith(QLatin1Char('-')) ? QVariant(v->toLongLong()) : QVariant(v->toULongLong());
    case kOidFloat4:
    case kOidFloat8: return v ? QVariant(v->toDouble()) : QVariant(QMetaType(QMetaType::Double));
    case kOidDate: return v ? QVariant(QDate::fromString(*v, Qt::ISODate)) : QVariant(QMetaType(QMetaType::QDate));
    case kOidTime: return v ? QVariant(QTime::fromString(*v, Qt::ISODateWithMs)) : QVariant(QMetaType(QMetaType::QTime));
    case kOidTimestamp:
    case kOidTimestampTz: return v ? QVariant(QDateTime::fromString(*v, Qt::ISODateWithMs)) : QVariant(QMetaType(QMetaType::QDateTime));
    case kOidBytea:
        return v ? QVariant(v->startsWith(QLatin1String("\\x")) ? QByteArray::fromHex(v->mid(2).toLatin1()) : v->toUtf8())
                 : QVariant(QMetaType(QMetaType::QByteArray));
    case kOidNumeric: {
        // exact, as the report reads money and quantities
        if (!v) return QVariant(QMetaType(QMetaType::Double));  // an empty one typed as the SQL layer types it
        bool ok = false;
        const Decimal d = Decimal::fromString(*v, &ok);
        return ok ? QVariant::fromValue(d) : QVariant(*v);
    }
    default: return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::QString));
    }
}

// The origin's search path, for a copy to set in its first trip (one trip on the origin).
pgdireto::Valor caminhoDe(QSqlDatabase origem)
{
    const pgdireto::Resultado r = pgdireto::Executa(origem, QStringLiteral("SELECT current_setting('search_path')"));
    return r.vazio() ? pgdireto::Valor() : r.linhas.front().front();
}

// Sets the search path: queued after the transaction's first statements (the isolation, the
// snapshot), in the same trip.
void adicionarCaminho(pgdireto::Lote& lote, const pgdireto::Valor& caminho)
{
    if (caminho) lote.Adicionar(QStringLiteral("SELECT set_config('search_path', $1, false)"), {caminho});
}

// A connection of its own with the origin's settings, under a new name starting with `prefixo`
// (the search path is the caller's to set); throws the database's error.
QString abrirCopia(QSqlDatabase origem, const QString& prefixo)
{
    static int sequencia = 0;
    const QString nome = QStringLiteral("%1_%2").arg(prefixo).arg(++sequencia);
    QSqlDatabase c = QSqlDatabase::cloneDatabase(origem, nome);
    if (!c.open()) {
        const QSqlError erro = c.lastError();
        c = QSqlDatabase();
        QSqlDatabase::removeDatabase(nome);
        EDatabaseError::Lancar(erro);
    }
    return nome;
}

// Ends the copy's read-only transaction, if any, and closes it.
void fecharCopia(const QString& nome)
{
    {
        QSqlDatabase c = QSqlDatabase::database(nome, false);
        if (c.isOpen()) {
            try {
                pgdireto::Executa(c, QStringLiteral("COMMIT"));
            } catch (const std::exception&) {
                // the connection goes away with its transaction
            }
            c.close();
        }
    }
    QSqlDatabase::removeDatabase(nome);
}

}  // namespace

ConexaoLeitura::ConexaoLeitura(QSqlDatabase origem, const std::vector<MontadorConsulta>& planejar)
    : origem_(origem.connectionName())
{
    static int sequencia = 0;
    nomeFixo_ = QStringLiteral("qvr_relatorio_leitura_%1").arg(++sequencia);
    try {
        abrir();
    } catch (const std::exception&) {
        // the first read logs in again, and tells
        return;
    }
    try {
        // the search path and the plans in one trip; EXPLAIN runs nothing
        pgdireto::Lote lote(QSqlDatabase::database(nome_, false));
        adicionarCaminho(lote, caminho_);
        for (const MontadorConsulta& m : planejar) {
            const auto [texto, valores] = pgdireto::ParaPosicionais(m.sql(), m.parametros());
            lote.Adicionar(QStringLiteral("EXPLAIN ") + texto, valores);
        }
        lote.Enviar();
        definido();
    } catch (const std::exception&) {
        // only a head start: the first read sets the path and plans as it would
    }
}

ConexaoLeitura::~ConexaoLeitura() { fechar(); }

QSqlDatabase ConexaoLeitura::origem() const { return QSqlDatabase::database(origem_, false); }

void ConexaoLeitura::abrir()
{
    caminhoDefinido_.reset();
    caminho_ = caminhoDe(origem());
    QSqlDatabase c = QSqlDatabase::contains(nomeFixo_) ? QSqlDatabase::database(nomeFixo_, false)
                                                         : QSqlDatabase::cloneDatabase(origem(), nomeFixo_);
    if (!c.open()) {
        const QSqlError erro = c.lastError();
        c = QSqlDatabase();
        QSqlDatabase::removeDatabase(nomeFixo_);
        EDatabaseError::Lancar(erro);
    }
    nome_ = nomeFixo_;
}

void ConexaoLeitura::fechar()
{
    // a COMMIT not answered yet is read and dropped
    encerramento_.reset();
    reservada_ = false;
    caminhoDefinido_.reset();
    nome_.clear();
    if (!QSqlDatabase::contains(nomeFixo_)) return;
    {
        QSqlDatabase c = QSqlDatabase::database(nomeFixo_, false);
        // a transaction still open goes with the connection
        c.close();
    }
    QSqlDatabase::removeDatabase(nomeFixo_);
}

QSqlDatabase ConexaoLeitura::reservar(int& vez)
{
    if (reservada_) return {};
    receberEncerramento();
    if (!nome_.isEmpty() && !pgdireto::Conectada(QSqlDatabase::database(nome_, false))) fechar();
    if (nome_.isEmpty()) abrir();
    reservada_ = true;
    vez = ++vez_;
    return QSqlDatabase::database(nome_, false);
}

std::optional<pgdireto::Valor> ConexaoLeitura::caminhoADefinir() const
{
    if (!caminho_ || (caminhoDefinido_ && *caminhoDefinido_ == caminho_)) return std::nullopt;
    return caminho_;
}

void ConexaoLeitura::encerrarSemEsperar(int vez)
{
    if (!reservadaPor(vez) || nome_.isEmpty() || encerramento_) return;
    try {
        encerramento_ = std::make_unique<pgdireto::Enviado>(QSqlDatabase::database(nome_, false), QStringLiteral("COMMIT"));
    } catch (const std::exception&) {
        // `devolver` ends it, waiting
    }
}

void ConexaoLeitura::receberEncerramento()
{
    if (!encerramento_) return;
    const std::unique_ptr<pgdireto::Enviado> e = std::move(encerramento_);
    try {
        e->Receber();
    } catch (const std::exception&) {
        // the transaction's state tells what is left to do
    }
}

void ConexaoLeitura::devolver(int vez, bool perdida)
{
    if (!reservadaPor(vez)) return;
    reservada_ = false;
    if (nome_.isEmpty()) return;
    receberEncerramento();
    if (!perdida) {
        QSqlDatabase c = QSqlDatabase::database(nome_, false);
        if (pgdireto::ForaDeTransacao(c)) return;
        try {
            // read-only: an aborted one is rolled back all the same
            pgdireto::Executa(c, QStringLiteral("COMMIT"));
            if (pgdireto::ForaDeTransacao(c)) return;
        } catch (const std::exception&) {
            // closed below
        }
    }
    fechar();
}

namespace {

class LinhasDoCursor : public report::FonteLinhas {
public:
    // With `mantida` the cursor reads on that connection while it is free, otherwise on one of its own.
    LinhasDoCursor(QSqlDatabase origem, const QString& sql, const funcoes::Parametros& parametros, int porLote,
                   std::shared_ptr<ConexaoLeitura> mantida = {})
        : origem_(origem.connectionName()), sql_(sql), parametros_(parametros), porLote_(std::max(1, porLote)),
          mantida_(std::move(mantida))
    {
        abrir();
    }
    ~LinhasDoCursor() override { fechar(); }

    QStringList campos() const override { return campos_; }

    bool proximoLote(std::vector<QVector<QVariant>>& linhas) override
    {
        if (!lido_) {
            if (esgotado_) return false;
            buscar();
        }
        lido_ = false;
        if (pendente_.linhas.empty()) return false;
        for (const auto& l : pendente_.linhas) {
            QVector<QVariant> linha(qsizetype(l.size()));
            for (size_t c = 0; c < l.size(); ++c) linha[qsizetype(c)] = valorDaColuna(l[c], pendente_.tipos[c]);
            linhas.push_back(std::move(linha));
        }
        pendente_.linhas.clear();
        return true;
    }

    // Back to the first row, its batch brought in the same trip.
    void reiniciar() override
    {
        pendente_.linhas.clear();
        lido_ = false;
        esgotado_ = false;
        if (naMantida_ && (encerrada_ || !mantida_->reservadaPor(vez_))) {
            // its transaction already ended, or the kept connection was taken away (the form
            // closed): from the start on a new transaction
            fechar();
        }
        if (nome_.isEmpty()) {
            abrir();
            return;
        }
        pgdireto::Lote lote(conexao());
        lote.Adicionar(QStringLiteral("MOVE ABSOLUTE 0 IN qvr_linhas"));
        lote.Adicionar(comandoBusca(), {}, [this](const pgdireto::Resultado& r) { recebido(r); });
        lote.Enviar();
    }

    bool esgotada() const override { return esgotado_ && !lido_; }

    void liberar() override
    {
        fechar();
        pendente_ = pgdireto::Resultado();
        lido_ = false;
        esgotado_ = false;
    }

private:
    // The cursor's connection; the kept one only while this read still holds it (a form closed
    // meanwhile took it away: its cursor is gone).
    QSqlDatabase conexao() const
    {
        if (naMantida_ && !mantida_->reservadaPor(vez_))
            throw EDatabaseError(QStringLiteral("A conexão de leitura do relatório foi fechada."));
        return QSqlDatabase::database(nome_, false);
    }

    // A read-only transaction, the search path, the cursor and its first batch: on the kept
    // connection while it is free (logged in again once where the server dropped it), otherwise on
    // one of its own; after the log-in, in one trip.
    void abrir()
    {
        if (mantida_) {
            for (int tentativa = 0;; ++tentativa) {
                const QString nome = mantida_->reservar(vez_).connectionName();
                if (nome.isEmpty()) break;  // another read holds it
                nome_ = nome;
                naMantida_ = true;
                const std::optional<pgdireto::Valor> caminho = mantida_->caminhoADefinir();
                bool caiu = false;
                try {
                    enviarAbertura(conexao(), caminho.value_or(pgdireto::Valor()), caminho.has_value());
                    if (caminho) mantida_->definido();
                    // every row in hand (the view keeps them for every pass): the transaction ends now,
                    // its answer taken when the read lets go
                    if (esgotado_) {
                        mantida_->encerrarSemEsperar(vez_);
                        encerrada_ = true;
                    }
                    return;
                } catch (const EDatabaseError& e) {
                    // nothing read yet: a connection found dropped is logged in again, once
                    caiu = e.IsConnectionLost() || !pgdireto::Conectada(conexao());
                    if (!caiu || tentativa > 0) {
                        liberar();
                        throw;
                    }
                }
                nome_.clear();
                naMantida_ = false;
                mantida_->devolver(vez_, true);
            }
        }
        const pgdireto::Valor caminho = caminhoDe(QSqlDatabase::database(origem_, false));
        nome_ = abrirCopia(QSqlDatabase::database(origem_, false), QStringLiteral("qvr_relatorio_lotes"));
        try {
            enviarAbertura(conexao(), caminho, bool(caminho));
        } catch (...) {
            fechar();
            throw;
        }
    }

    void enviarAbertura(QSqlDatabase c, const pgdireto::Valor& caminho, bool comCaminho)
    {
        pgdireto::Lote lote(c);
        // the transaction first: its isolation is set before any statement of it runs
        lote.Adicionar(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
        if (comCaminho) adicionarCaminho(lote, caminho);
        const auto [texto, valores] = pgdireto::ParaPosicionais(sql_, parametros_);
        lote.Adicionar(QStringLiteral("DECLARE qvr_linhas SCROLL CURSOR FOR ") + texto, valores);
        lote.Adicionar(comandoBusca(), {}, [this](const pgdireto::Resultado& r) { recebido(r); });
        lote.Enviar();
    }

    QString comandoBusca() const { return QStringLiteral("FETCH FORWARD %1 FROM qvr_linhas").arg(porLote_); }

    void buscar()
    {
        if (nome_.isEmpty()) abrir();
        else recebido(pgdireto::Executa(conexao(), comandoBusca()));
    }

    // A batch shorter than asked is the cursor's last: no trip asks for the nothing after it.
    void recebido(pgdireto::Resultado r)
    {
        pendente_ = std::move(r);
        if (campos_.isEmpty())
            for (const QString& c : pendente_.colunas) campos_ << c;
        lido_ = true;
        esgotado_ = pendente_.linhas.size() < size_t(porLote_);
    }

    // Ends the transaction: the kept connection stays, one of its own is closed.
    void fechar()
    {
        if (nome_.isEmpty()) return;
        if (naMantida_) mantida_->devolver(vez_);
        else fecharCopia(nome_);
        nome_.clear();
        naMantida_ = false;
        encerrada_ = false;
    }

    QString origem_;
    QString sql_;
    funcoes::Parametros parametros_;
    QString nome_;  // the cursor's connection while open
    int porLote_;
    std::shared_ptr<ConexaoLeitura> mantida_;
    bool naMantida_ = false;  // the cursor is open on the kept connection
    int vez_ = 0;             // in this turn of it
    bool encerrada_ = false;  // its transaction's end sent: every row is in hand
    QStringList campos_;
    pgdireto::Resultado pendente_;  // the batch fetched and not handed over yet
    bool lido_ = false;
    bool esgotado_ = false;  // the last batch fetched was the cursor's last
};

}  // namespace

std::shared_ptr<report::VisaoDados> MontadorConsulta::lerEmLotes(QSqlDatabase db, int porLote) const
{
    if (!pgdireto::AceitaLibpq(db)) return ler(db);
    return std::make_shared<report::VisaoDados>(std::make_unique<LinhasDoCursor>(db, sql(), parametros_, porLote));
}

std::shared_ptr<report::VisaoDados> MontadorConsulta::lerEmLotes(const std::shared_ptr<ConexaoLeitura>& conexao, int porLote) const
{
    QSqlDatabase db = conexao->origem();
    if (!pgdireto::AceitaLibpq(db)) return ler(db);
    return std::make_shared<report::VisaoDados>(std::make_unique<LinhasDoCursor>(db, sql(), parametros_, porLote, conexao));
}

LeituraConjunta::LeituraConjunta(QSqlDatabase db) : db_(db) {}

LeituraConjunta::~LeituraConjunta()
{
    // a run that did not conclude (a statement raised): nothing it read is kept
    enviados_.clear();
    for (const QString& nome : copias_) fecharCopia(nome);
    if (aberta_) {
        try {
            pgdireto::Executa(db_, QStringLiteral("ROLLBACK"));
        } catch (const std::exception&) {
            // the connection already lost it
        }
    }
}

bool LeituraConjunta::iniciar()
{
    if (aberta_) return true;
    // only outside a transaction: one of the caller's is none of this run's to end
    if (recusada_ || !pgdireto::ForaDeTransacao(db_)) {
        recusada_ = true;
        return false;
    }
    // the transaction, its snapshot exported and the search path the copies set, in one trip
    pgdireto::Resultado r;
    pgdireto::Lote lote(db_);
    lote.Adicionar(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
    lote.Adicionar(QStringLiteral("SELECT pg_export_snapshot(), current_setting('search_path')"), {},
                   [&r](const pgdireto::Resultado& x) { r = x; });
    try {
        lote.Enviar();
    } catch (...) {
        aberta_ = !pgdireto::ForaDeTransacao(db_);
        throw;
    }
    aberta_ = true;
    foto_ = r.vazio() || !r.linhas.front()[0] ? QString() : *r.linhas.front()[0];
    caminho_ = r.vazio() ? pgdireto::Valor() : r.linhas.front()[1];
    // the server's name of a snapshot: hexadecimal groups joined by hyphens (it goes into SET as a literal)
    static const QRegularExpression nome(QStringLiteral("^[0-9A-Fa-f]+(-[0-9A-Fa-f]+)*$"));
    if (!nome.match(foto_).hasMatch()) throw EDatabaseError(QStringLiteral("O banco de dados não exportou a leitura do relatório."));
    return true;
}

int LeituraConjunta::enviar(const MontadorConsulta& m)
{
    const int i = int(enviados_.size());
    Item it;
    if (!iniciar()) {
        it.linhas = m.ler(db_);
        enviados_.push_back(std::move(it));
        return i;
    }
    const QString nome = abrirCopia(db_, QStringLiteral("qvr_relatorio_lado"));
    copias_ << nome;
    QSqlDatabase c = QSqlDatabase::database(nome, false);
    // after the log-in, one trip: the transaction, its snapshot (before any statement of it), the path
    pgdireto::Lote lote(c);
    lote.Adicionar(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
    lote.Adicionar(QStringLiteral("SET TRANSACTION SNAPSHOT '%1'").arg(foto_));
    adicionarCaminho(lote, caminho_);
    lote.Enviar();
    const auto [texto, valores] = pgdireto::ParaPosicionais(m.sql(), m.parametros());
    it.enviado = std::make_unique<pgdireto::Enviado>(c, texto, valores);
    enviados_.push_back(std::move(it));
    return i;
}

std::shared_ptr<report::VisaoDados> LeituraConjunta::receber(int i)
{
    Item& it = enviados_.at(size_t(i));
    if (it.enviado) {
        const pgdireto::Resultado r = it.enviado->Receber();
        it.enviado.reset();
        QStringList campos;
        for (const QString& c : r.colunas) campos << c;
        auto linhas = std::make_shared<report::VisaoDados>(campos);
        for (const auto& l : r.linhas) {
            QVector<QVariant> linha(qsizetype(l.size()));
            for (size_t c = 0; c < l.size(); ++c) linha[qsizetype(c)] = valorDaColuna(l[c], r.tipos[c]);
            linhas->adicionar(std::move(linha));
        }
        it.linhas = std::move(linhas);
    }
    return it.linhas;
}

void LeituraConjunta::concluir()
{
    for (Item& it : enviados_) it.enviado.reset();
    for (const QString& nome : copias_) fecharCopia(nome);
    copias_.clear();
    if (aberta_) {
        aberta_ = false;
        pgdireto::Executa(db_, QStringLiteral("COMMIT"));
    }
}

void MontadorConsulta::limpar()
{
    linhas_.clear();
    parametros_.clear();
}

void FiltroComposto::adicionar(const QString& rotulo, Operador op, const QVariant& valor)
{
    for (int i = 0; i < int(colunas_.size()); ++i)
        if (colunas_[size_t(i)].rotulo == rotulo) {
            condicoes_.push_back(Condicao{i, op, valor});
            return;
        }
    throw std::invalid_argument("coluna fora da lista do filtro");
}

QStringList FiltroComposto::rotulos() const
{
    QStringList r;
    for (const auto& c : colunas_) r << c.rotulo;
    return r;
}

void FiltroComposto::aplicar(MontadorConsulta& m) const
{
    int n = 0;
    for (const Condicao& c : condicoes_) {
        const QString coluna = colunas_[size_t(c.coluna)].sql;
        const QString par = QStringLiteral(":wF%1").arg(++n);
        QVariant valor = c.valor;
        QString op;
        switch (c.op) {
        case Operador::Igual: op = QStringLiteral("="); break;
        case Operador::Diferente: op = QStringLiteral("<>"); break;
        case Operador::Maior: op = QStringLiteral(">"); break;
        case Operador::Menor: op = QStringLiteral("<"); break;
        case Operador::MaiorOuIgual: op = QStringLiteral(">="); break;
        case Operador::MenorOuIgual: op = QStringLiteral("<="); break;
        case Operador::Contem:
        case Operador::ComecaCom: {
            QString t = valor.toString();
            t.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('%'), QStringLiteral("\\%"))
                .replace(QLatin1Char('_'), QStringLiteral("\\_"));
            valor = (c.op == Operador::Contem ? QStringLiteral("%") : QString()) + t + QStringLiteral("%");
            m.filtro(QStringLiteral(" AND CAST(%1 AS TEXT) ILIKE %2 ESCAPE '\\' ").arg(coluna, par), par, valor);
            continue;
        }
        }
        m.filtro(QStringLiteral(" AND %1 %2 %3 ").arg(coluna, op, par), par, valor);
    }
}

TabelaTrabalho::TabelaTrabalho(QSqlDatabase db, const QString& nome, const QString& colunas) : db_(db), nome_(nome)
{
    if (!funcoes::IdentificadorValido(nome_)) throw std::invalid_argument("nome de tabela de trabalho inválido");
    funcoes::ExecuteSQL(QStringLiteral("DROP TABLE IF EXISTS pg_temp.%1").arg(nome_), db_);
    funcoes::ExecuteSQL(QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(nome_, colunas), db_);
}

TabelaTrabalho::~TabelaTrabalho()
{
    try {
        funcoes::ExecuteSQL(QStringLiteral("DROP TABLE IF EXISTS pg_temp.%1").arg(nome_), db_);
    } catch (...) {
        // a lost connection takes its TEMP tables with it
    }
}

void TabelaTrabalho::esvaziar()
{
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM %1").arg(nome_), db_);
}

QString TabelaTrabalho::daEstacao(const QString& prefixo)
{
    return funcoes::TabelaEstacao(prefixo);
}

}  // namespace relatorios
