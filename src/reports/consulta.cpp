#include "consulta.h"

#include "platform/decimal.h"
#include "platform/pg/pgdireto.h"
#include "shell/estacao.h"

#include <QDir>
#include <QSqlDriver>
#include <QRegularExpression>
#include <QSqlError>
#include <QTemporaryFile>

#include <charconv>
#include <cstring>

#include <stdexcept>
#include <string>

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

// A NUMERIC as the server writes it ("-12.345"), straight from its bytes, exactly as
// Decimal::fromString reads it; false for anything else (NaN, past the range), read by it then.
bool decimalDosBytes(const char* p, int n, Decimal& d)
{
    constexpr __int128 kUm = 10000000000;  // 10^kScale
    constexpr __int128 kLimite = kUm * kUm * 10000000;  // 10^27
    int i = 0;
    const bool negativo = n > 0 && p[0] == '-';
    if (negativo) ++i;
    __int128 inteiros = 0;
    int digitos = 0;
    for (; i < n && p[i] != '.'; ++i) {
        if (p[i] < '0' || p[i] > '9') return false;
        inteiros = inteiros * 10 + (p[i] - '0');
        ++digitos;
        if (inteiros > kLimite) return false;
    }
    __int128 fracao = 0;
    int casas = 0, arredonda = -1;
    if (i < n) {
        for (++i; i < n; ++i) {
            if (p[i] < '0' || p[i] > '9') return false;
            if (casas < Decimal::kScale) {
                fracao = fracao * 10 + (p[i] - '0');
                ++casas;
            } else if (arredonda < 0) {
                arredonda = p[i] - '0';
            }
            ++digitos;
        }
    }
    if (digitos == 0) return false;
    for (; casas < Decimal::kScale; ++casas) fracao *= 10;
    __int128 v = inteiros * kUm + fracao;
    if (arredonda >= 5) ++v;
    d = Decimal::fromRaw(negativo ? -v : v);
    return true;
}

// A whole number from its digits; 0 where it is not one, as QString::toInt gives it.
template <typename T>
T inteiroDosBytes(const char* p, int n)
{
    T x = 0;
    const auto [fim, erro] = std::from_chars(p, p + n, x);
    return erro == std::errc() && fim == p + n ? x : T(0);
}

// A value of a row as the server's text (n < 0: null), converted by the column's type OID as the
// SQL layer converts it, without a string in between where the text does not need one.
QVariant valorDosBytes(const char* p, int n, unsigned tipo)
{
    const bool nulo = n < 0;
    const auto texto = [&] { return QString::fromUtf8(p, n); };
    switch (tipo) {
    case kOidBool: return nulo ? QVariant(QMetaType(QMetaType::Bool)) : QVariant(n == 1 && p[0] == 't');
    case kOidInt2:
    case kOidInt4: return nulo ? QVariant(QMetaType(QMetaType::Int)) : QVariant(inteiroDosBytes<int>(p, n));
    case kOidInt8:
        // as the SQL layer hands it: unsigned when not negative
        if (nulo) return QVariant(QMetaType(QMetaType::LongLong));
        return n > 0 && p[0] == '-' ? QVariant(inteiroDosBytes<qlonglong>(p, n)) : QVariant(inteiroDosBytes<qulonglong>(p, n));
    case kOidFloat4:
    case kOidFloat8: return nulo ? QVariant(QMetaType(QMetaType::Double)) : QVariant(QByteArray::fromRawData(p, n).toDouble());
    case kOidDate:
        if (nulo) return QVariant(QMetaType(QMetaType::QDate));
        if (n == 10 && p[4] == '-' && p[7] == '-') {
            const int a = inteiroDosBytes<int>(p, 4), m = inteiroDosBytes<int>(p + 5, 2), dia = inteiroDosBytes<int>(p + 8, 2);
            if (a > 0 && m > 0 && dia > 0) return QVariant(QDate(a, m, dia));
        }
        return QVariant(QDate::fromString(texto(), Qt::ISODate));
    case kOidTime: return nulo ? QVariant(QMetaType(QMetaType::QTime)) : QVariant(QTime::fromString(texto(), Qt::ISODateWithMs));
    case kOidTimestamp:
    case kOidTimestampTz:
        return nulo ? QVariant(QMetaType(QMetaType::QDateTime)) : QVariant(QDateTime::fromString(texto(), Qt::ISODateWithMs));
    case kOidBytea:
        if (nulo) return QVariant(QMetaType(QMetaType::QByteArray));
        return n >= 2 && p[0] == '\\' && p[1] == 'x' ? QVariant(QByteArray::fromHex(QByteArray(p + 2, n - 2))) : QVariant(QByteArray(p, n));
    case kOidNumeric: {
        // exact, as the report reads money and quantities
        if (nulo) return QVariant(QMetaType(QMetaType::Double));  // an empty one typed as the SQL layer types it
        Decimal d;
        if (decimalDosBytes(p, n, d)) return QVariant::fromValue(d);
        bool ok = false;
        const QString t = texto();
        d = Decimal::fromString(t, &ok);
        return ok ? QVariant::fromValue(d) : QVariant(t);
    }
    default: return nulo ? QVariant(QMetaType(QMetaType::QString)) : QVariant(texto());
    }
}

QVariant valorDaColuna(const pgdireto::Valor& v, unsigned tipo)
{
    if (!v) return valorDosBytes(nullptr, -1, tipo);
    const QByteArray u = v->toUtf8();
    return valorDosBytes(u.constData(), int(u.size()), tipo);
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

// Ends the copy's read-only transaction, if any (with `encerrar`), and closes it.
void fecharCopia(const QString& nome, bool encerrar = true)
{
    {
        QSqlDatabase c = QSqlDatabase::database(nome, false);
        if (encerrar && c.isOpen() && !pgdireto::ForaDeTransacao(c)) {
            try {
                pgdireto::Executa(c, QStringLiteral("COMMIT"));
            } catch (const std::exception&) {
                // the connection goes away with its transaction
            }
        }
        c.close();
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

void ConexaoLeitura::devolver(int vez, bool perdida)
{
    if (!reservadaPor(vez)) return;
    reservada_ = false;
    if (nome_.isEmpty()) return;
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

// The rows a stream brought, as the server's texts, for the passes after the first: in memory up to
// kEmMemoria bytes, the rest in a temporary file, so a result of millions of rows is never held.
// Each row: its size, then each value's length (-1: null) and bytes.
class LinhasGuardadas {
    inline static const QString kSemTemporario =
        QStringLiteral("Não foi possível gravar as linhas do relatório na pasta temporária %1. Verifique se há permissão de "
                       "gravação nela e espaço livre no disco.");

public:
    static constexpr qsizetype kEmMemoria = 1 << 20;

    qint64 quantidade() const { return linhas_; }

    // A row: each value's bytes and length (-1: null).
    void gravar(const std::vector<std::pair<const char*, int>>& linha)
    {
        qint32 tamanho = qint32(linha.size() * sizeof(qint32));
        for (const auto& [dado, n] : linha)
            if (n > 0) tamanho += n;
        const qsizetype inicio = memoria_.size();
        memoria_.resize(inicio + qsizetype(sizeof tamanho) + tamanho);
        char* p = memoria_.data() + inicio;
        std::memcpy(p, &tamanho, sizeof tamanho);
        p += sizeof tamanho;
        for (const auto& [dado, n] : linha) {
            std::memcpy(p, &n, sizeof n);
            p += sizeof n;
            if (n > 0) {
                std::memcpy(p, dado, size_t(n));
                p += n;
            }
        }
        ++linhas_;
        if (memoria_.size() >= kEmMemoria) descarregar();
    }

    // From the first row again.
    void voltar()
    {
        lidas_ = 0;
        posicao_ = 0;
    }

    // The next row kept (there is one: fewer read than kept): each value's bytes and length (-1:
    // null), valid until the next call.
    void ler(std::vector<std::pair<const char*, int>>& linha, int colunas)
    {
        qint32 tamanho = 0;
        std::memcpy(&tamanho, bytes(posicao_, sizeof tamanho), sizeof tamanho);
        const char* p = bytes(posicao_ + qint64(sizeof tamanho), tamanho);
        linha.resize(size_t(colunas));
        for (int c = 0; c < colunas; ++c) {
            qint32 n = 0;
            std::memcpy(&n, p, sizeof n);
            p += sizeof n;
            linha[size_t(c)] = {p, n};
            if (n > 0) p += n;
        }
        posicao_ += qint64(sizeof tamanho) + tamanho;
        ++lidas_;
    }

private:
    void descarregar()
    {
        if (!arquivo_) {
            arquivo_ = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/qvr-relatorio-XXXXXX"));
            if (!arquivo_->open()) throw EDatabaseError(kSemTemporario.arg(QDir::tempPath()));
        }
        if (!arquivo_->seek(noArquivo_) || arquivo_->write(memoria_) != memoria_.size())
            throw EDatabaseError(kSemTemporario.arg(QDir::tempPath()));
        noArquivo_ += memoria_.size();
        memoria_.clear();
    }

    // `n` bytes from position `pos` of what is kept (the file's, then the memory's), contiguous.
    const char* bytes(qint64 pos, qint64 n)
    {
        if (pos >= noArquivo_) return memoria_.constData() + (pos - noArquivo_);
        if (pos < lidoInicio_ || pos + n > lidoInicio_ + leitura_.size()) {
            // rows are written whole: one read from the file has it all
            if (!arquivo_->seek(pos)) throw EDatabaseError(QStringLiteral("Não foi possível ler as linhas do relatório guardadas."));
            leitura_ = arquivo_->read(std::max<qint64>(n, std::min<qint64>(kEmMemoria / 4, noArquivo_ - pos)));
            lidoInicio_ = pos;
            if (leitura_.size() < n) throw EDatabaseError(QStringLiteral("Não foi possível ler as linhas do relatório guardadas."));
        }
        return leitura_.constData() + (pos - lidoInicio_);
    }

    QByteArray memoria_;                      // the rows after the file's
    std::unique_ptr<QTemporaryFile> arquivo_;
    qint64 noArquivo_ = 0;                    // bytes in the file
    qint64 linhas_ = 0, lidas_ = 0;
    qint64 posicao_ = 0;                      // of the next row to read
    QByteArray leitura_;                      // bytes of the file from lidoInicio_
    qint64 lidoInicio_ = 0;
};

// The rows of a statement read in batches as a layout walks them: the plain statement streamed
// (its plan may be parallel, which a cursor's never is) in a read-only transaction that ends in the
// same trip once its last row is sent. The first pass reads the stream; each row it brings is also
// kept (LinhasGuardadas), so a pass from the start again reads what was kept and goes on with the
// stream where it stopped: the statement runs once, every pass sees the same rows in the same order,
// and no more than a batch and a few rows is held in memory.
class LinhasDoFluxo final : public report::FonteLinhas {
public:
    // With `mantida` the stream reads on that connection while it is free, otherwise on one of its own.
    // With `foto` the first stream reads in that snapshot (its exporter still holds it).
    LinhasDoFluxo(QSqlDatabase origem, const QString& sql, const funcoes::Parametros& parametros, int porLote,
                  std::shared_ptr<ConexaoLeitura> mantida = {}, const QString& foto = {})
        : origem_(origem.connectionName()), sql_(sql), parametros_(parametros), porLote_(std::max(1, porLote)),
          mantida_(std::move(mantida)), foto_(foto)
    {
        abrir();
    }
    ~LinhasDoFluxo() override { liberar(); }

    QStringList campos() const override { return campos_; }

    bool proximoLote(std::vector<QVector<QVariant>>& linhas) override
    {
        if (lido_) {
            lido_ = false;
            if (pendente_.empty()) return false;
            for (auto& l : pendente_) linhas.push_back(std::move(l));
            pendente_.clear();
            return true;
        }
        return lerLote(linhas) > 0;
    }

    void reiniciar() override
    {
        pendente_.clear();
        lido_ = false;
        conexaoFechada();
        if (!completo_ && !fluxo_) {
            // nothing to read again from (let go, or its stream failed): the statement runs again
            fechar();
            abrir();
            return;
        }
        pos_ = 0;
        guardadas_.voltar();
    }

    bool esgotada() const override { return completo_ && !lido_ && pos_ == guardadas_.quantidade(); }

    void liberar() override
    {
        conexaoFechada();
        if (fluxo_) {
            // one of its own is closed with what it still sends; the kept one is stopped and kept
            if (naMantida_) {
                fluxo_->Cancelar();
            } else {
                fluxo_->Abandonar();
                fecharCopia(nome_, false);
                nome_.clear();
            }
            fluxo_.reset();
        }
        fechar();
        guardadas_ = LinhasGuardadas();
        pendente_.clear();
        lido_ = false;
        completo_ = false;
        emMaos_ = false;
        pos_ = 0;
    }

private:
    // The kept connection closed meanwhile (the form closed): the stream went with it.
    void conexaoFechada()
    {
        if (!naMantida_ || mantida_->reservadaPor(vez_)) return;
        if (fluxo_) fluxo_->Abandonar();
        fluxo_.reset();
        nome_.clear();
        naMantida_ = false;
    }

    // The stream's connection; the kept one only while this read still holds it.
    QSqlDatabase conexao() const
    {
        if (naMantida_ && !mantida_->reservadaPor(vez_))
            throw EDatabaseError(QStringLiteral("A conexão de leitura do relatório foi fechada."));
        return QSqlDatabase::database(nome_, false);
    }

    // The transaction, the search path, the statement and the commit in one trip, and its first
    // batch: on the kept connection while it is free (logged in again once where the server dropped
    // it), otherwise on one of its own.
    void abrir()
    {
        if (mantida_) {
            for (int tentativa = 0;; ++tentativa) {
                const QString nome = mantida_->reservar(vez_).connectionName();
                if (nome.isEmpty()) break;  // another read holds it
                nome_ = nome;
                naMantida_ = true;
                const std::optional<pgdireto::Valor> caminho = mantida_->caminhoADefinir();
                try {
                    iniciar(conexao(), caminho.value_or(pgdireto::Valor()), caminho.has_value());
                    return;
                } catch (const EDatabaseError& e) {
                    // nothing read yet: a connection found dropped is logged in again, once
                    const bool caiu = e.IsConnectionLost() || !pgdireto::Conectada(conexao());
                    if (!caiu || tentativa > 0) {
                        liberar();
                        throw;
                    }
                }
                fluxo_.reset();
                nome_.clear();
                naMantida_ = false;
                mantida_->devolver(vez_, true);
            }
        }
        const pgdireto::Valor caminho = caminhoDe(QSqlDatabase::database(origem_, false));
        nome_ = abrirCopia(QSqlDatabase::database(origem_, false), QStringLiteral("qvr_relatorio_lotes"));
        try {
            iniciar(conexao(), caminho, bool(caminho));
        } catch (...) {
            liberar();
            throw;
        }
    }

    void iniciar(QSqlDatabase c, const pgdireto::Valor& caminho, bool comCaminho)
    {
        std::vector<pgdireto::Fluxo::Instrucao> antes;
        if (foto_.isEmpty()) {
            antes.push_back({QStringLiteral("BEGIN READ ONLY"), {}});
        } else {
            antes.push_back({QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"), {}});
            antes.push_back({QStringLiteral("SET TRANSACTION SNAPSHOT '%1'").arg(foto_), {}});
            // the exporter's transaction ends with the run: a stream run again later reads afresh
            foto_.clear();
        }
        if (comCaminho) antes.push_back({QStringLiteral("SELECT set_config('search_path', $1, false)"), {caminho}});
        comCaminho_ = comCaminho;
        const auto [texto, valores] = pgdireto::ParaPosicionais(sql_, parametros_);
        guardadas_ = LinhasGuardadas();
        pos_ = 0;
        completo_ = false;
        emMaos_ = false;
        fluxo_ = std::make_unique<pgdireto::Fluxo>(c, antes, texto, valores, QStringList{QStringLiteral("COMMIT")});
        pendente_.clear();
        lerLote(pendente_);
        lido_ = true;
    }

    // Whether the stream has a row in hand, not handed over yet (false at its end).
    bool linhaDoFluxo()
    {
        if (emMaos_) return true;
        if (completo_ || !fluxo_) return false;
        if (naMantida_ && !mantida_->reservadaPor(vez_))
            throw EDatabaseError(QStringLiteral("A conexão de leitura do relatório foi fechada."));
        bool ha = false;
        try {
            ha = fluxo_->Proxima();
        } catch (...) {
            // the stream ended with the error: a pass from the start runs the statement again
            fluxo_.reset();
            guardadas_ = LinhasGuardadas();
            throw;
        }
        if (campos_.isEmpty() && fluxo_->Colunas() > 0) {
            for (int c = 0; c < fluxo_->Colunas(); ++c) {
                campos_ << fluxo_->Nome(c);
                tipos_.push_back(fluxo_->Tipo(c));
            }
        }
        if (!ha) {
            completo_ = true;
            fluxo_.reset();
            // its transaction committed: the search path it set stays
            if (naMantida_ && comCaminho_) mantida_->definido();
            return false;
        }
        emMaos_ = true;
        return true;
    }

    // Appends the next rows of the pass (at most a batch): what was kept, then the stream. A batch
    // filled from the stream looks at the row after it, so the end is known without asking again.
    int lerLote(std::vector<QVector<QVariant>>& linhas)
    {
        int n = 0;
        while (n < porLote_) {
            const bool guardada = pos_ < guardadas_.quantidade();
            if (!guardada && !linhaDoFluxo()) break;
            if (guardada) {
                guardadas_.ler(valores_, int(campos_.size()));
            } else {
                fluxo_->Linha(valores_);
                guardadas_.gravar(valores_);
                emMaos_ = false;
            }
            QVector<QVariant> linha;
            linha.reserve(campos_.size());
            for (int c = 0; c < campos_.size(); ++c) linha.append(converter(c, valores_[size_t(c)].first, valores_[size_t(c)].second));
            linhas.push_back(std::move(linha));
            ++pos_;
            ++n;
        }
        if (n == porLote_ && pos_ == guardadas_.quantidade() && (!naMantida_ || mantida_->reservadaPor(vez_))) (void)linhaDoFluxo();
        return n;
    }

    // The value of column c from its text (n < 0: null). The same text as the row before in that
    // column gives the same value, shared: a report's labels, dates and zeros repeat row after
    // row, and are then neither converted nor allocated again.
    QVariant converter(int c, const char* p, int n)
    {
        if (ultimos_.size() != size_t(campos_.size())) ultimos_.assign(size_t(campos_.size()), Ultimo());
        Ultimo& u = ultimos_[size_t(c)];
        if (u.tem && (n < 0 ? u.nulo : !u.nulo && u.texto.size() == size_t(n) && std::memcmp(u.texto.data(), p, size_t(n)) == 0))
            return u.valor;
        u.valor = valorDosBytes(p, n, tipos_[size_t(c)]);
        u.tem = true;
        u.nulo = n < 0;
        if (n >= 0) u.texto.assign(p, size_t(n));
        return u.valor;
    }

    // Ends the transaction where it is still open: the kept connection stays, one of its own is closed.
    void fechar()
    {
        if (nome_.isEmpty()) return;
        if (naMantida_) mantida_->devolver(vez_);
        else fecharCopia(nome_);
        nome_.clear();
        naMantida_ = false;
    }

    QString origem_;
    QString sql_;
    funcoes::Parametros parametros_;
    QString nome_;  // the stream's connection while open
    QString foto_;  // the run's snapshot, until the first stream took it
    int porLote_;
    std::shared_ptr<ConexaoLeitura> mantida_;
    bool naMantida_ = false;  // the stream is on the kept connection
    int vez_ = 0;             // in this turn of it
    bool comCaminho_ = false; // its trip sets the search path
    std::unique_ptr<pgdireto::Fluxo> fluxo_;  // while rows are still to come
    bool emMaos_ = false;     // the stream's current row not handed over yet
    bool completo_ = false;   // every row came and is kept
    LinhasGuardadas guardadas_;
    qint64 pos_ = 0;          // rows handed over in this pass
    QStringList campos_;
    std::vector<unsigned> tipos_;
    std::vector<std::pair<const char*, int>> valores_;  // the row being handed over, as the server's text
    struct Ultimo {
        bool tem = false, nulo = false;
        std::string texto;
        QVariant valor;
    };
    std::vector<Ultimo> ultimos_;  // each column's last value, by its text
    std::vector<QVector<QVariant>> pendente_;  // the first batch, read as it opened
    bool lido_ = false;
};

}  // namespace

std::shared_ptr<report::VisaoDados> MontadorConsulta::lerEmLotes(QSqlDatabase db, int porLote, const QString& foto) const
{
    if (!pgdireto::AceitaLibpq(db)) return ler(db);
    return std::make_shared<report::VisaoDados>(std::make_unique<LinhasDoFluxo>(db, sql(), parametros_, porLote, nullptr, foto));
}

std::shared_ptr<report::VisaoDados> MontadorConsulta::lerEmLotes(const std::shared_ptr<ConexaoLeitura>& conexao, int porLote,
                                                                 const QString& foto) const
{
    QSqlDatabase db = conexao->origem();
    if (!pgdireto::AceitaLibpq(db)) return ler(db);
    return std::make_shared<report::VisaoDados>(std::make_unique<LinhasDoFluxo>(db, sql(), parametros_, porLote, conexao, foto));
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

QVariant NomeDoCodigo(QSqlDatabase db, const QString& tabela, const QString& campo, const QString& chave, qlonglong codigo)
{
    return funcoes::ValorSQL(QStringLiteral("select %1 from %2 where %3 = :nCod").arg(campo, tabela, chave),
                             {{QStringLiteral(":nCod"), codigo}}, db);
}

}  // namespace relatorios
