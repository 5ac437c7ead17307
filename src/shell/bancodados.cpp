#include "shell/bancodados.h"

#include "platform/inifile.h"
#include "platform/settings.h"
#include "shell/estacao.h"
#include "shell/funcoes_ambiente.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QAbstractEventDispatcher>
#include <QTimer>

#include <atomic>

TBancoDados* BancoDados = nullptr;

namespace funcoes {
QSqlDatabase vBancoDadosPostgres()
{
    return BancoDados ? BancoDados->Conexao() : QSqlDatabase();
}
}  // namespace funcoes

namespace {

const QString kSecao = QStringLiteral("BancoDados");
const QString kMsgConectar = QStringLiteral("Erro no momento de conectar com o servidor, verifique! ");
const QString kMsgReconectar = QStringLiteral("Erro no momento de reconectar com o servidor, verifique! ");

std::atomic<int> g_seqConexao{0};

}  // namespace

TBancoDados::TBancoDados(QStringList args, QString pasta, QObject* parent)
    : QObject(parent), args_(std::move(args)), pasta_(std::move(pasta))
{
    if (pasta_.isEmpty()) pasta_ = platform::dataDir();
    const int n = g_seqConexao++;
    nomeConexao_ = n == 0 ? QString::fromLatin1(kNomeConexao) : QStringLiteral("%1_%2").arg(QLatin1String(kNomeConexao)).arg(n);
    QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nomeConexao_);
    timer_ = new QTimer(this);
    timer_->setInterval(10000);
    connect(timer_, &QTimer::timeout, this, &TBancoDados::TimerTimer);
    Encerrar = [](int status) { funcoes::MatarProcesso(status); };
}

TBancoDados::~TBancoDados()
{
    timer_->stop();
    {
        QSqlDatabase db = QSqlDatabase::database(nomeConexao_, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(nomeConexao_);
    if (BancoDados == this) BancoDados = nullptr;
}

QSqlDatabase TBancoDados::Conexao() const
{
    return QSqlDatabase::database(nomeConexao_, false);
}

QString TBancoDados::ArquivoBdIni() const
{
    return pasta_ + QStringLiteral("/BD.ini");
}

ConfiguracaoConexao TBancoDados::ConfiguracaoPadrao()
{
    ConfiguracaoConexao c;
    const QString g = QStringLiteral("BancoDadosPadrao");
    c.servidor = platform::Settings::value(g, QStringLiteral("IP Servidor")).toString();
    c.banco = platform::Settings::value(g, QStringLiteral("Nome Banco Dados")).toString();
    c.senha = platform::Settings::value(g, QStringLiteral("Senha")).toString();
    const QString u = platform::Settings::value(g, QStringLiteral("Usuario")).toString();
    if (!u.isEmpty()) c.usuario = u;
    bool ok = false;
    const int p = platform::Settings::value(g, QStringLiteral("Porta")).toInt(&ok);
    if (ok && p > 0) c.porta = p;
    return c;
}

ConfiguracaoConexao TBancoDados::LerConfiguracao(const QStringList& args, const QString& arquivoBdIni,
                                                 bool* criouArquivo)
{
    ConfiguracaoConexao c = ConfiguracaoPadrao();
    bool mServidor = false, mBanco = false, mSenha = false, mUsuario = false, mPorta = false;
    for (qsizetype i = 0; i + 1 < args.size(); ++i) {
        const QString& a = args[i];
        const QString& v = args[i + 1];
        if (a == QLatin1String("-ip")) { c.servidor = v; mServidor = true; }
        else if (a == QLatin1String("-bd")) { c.banco = v; mBanco = true; }
        else if (a == QLatin1String("-pw")) { c.senha = v; mSenha = true; }
        else if (a == QLatin1String("-ub")) { c.usuario = v; mUsuario = true; }
        else if (a == QLatin1String("-pt")) { c.porta = v.trimmed().toInt(); mPorta = true; }
    }
    if (criouArquivo) *criouArquivo = false;
    if (QFileInfo::exists(arquivoBdIni)) {
        TMemIniFile ini(arquivoBdIni);
        auto ler = [&](const char* chave) { return ini.ReadString(kSecao, QString::fromLatin1(chave), QString()).trimmed(); };
        QString v = ler("IP Servidor");
        if (!v.isEmpty() && !mServidor) c.servidor = v;
        v = ler("Nome Banco Dados");
        if (!v.isEmpty() && !mBanco) c.banco = v;
        v = ler("Senha");
        if (!v.isEmpty() && !mSenha) c.senha = v;
        v = ler("Usuario");
        if (!v.isEmpty() && !mUsuario) c.usuario = v;
        v = ler("Porta");
        if (!v.isEmpty() && !mPorta) c.porta = v.toInt();
    } else {
        TMemIniFile ini;
        ini.WriteString(kSecao, QStringLiteral("IP Servidor"), QString());
        ini.WriteString(kSecao, QStringLiteral("Nome Banco Dados"), QString());
        ini.WriteString(kSecao, QStringLiteral("Usuario"), QString());
        ini.WriteString(kSecao, QStringLiteral("Senha"), QString());
        ini.WriteString(kSecao, QStringLiteral("Porta"), QStringLiteral("5432"));
        // The file will hold the password: readable by its owner only.
        QFile f(arquivoBdIni);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            f.write(ini.ToText().toUtf8());
            f.close();
            if (criouArquivo) *criouArquivo = true;
        }
    }
    return c;
}

bool TBancoDados::Conectar(QString* erro)
{
    bool criou = false;
    config_ = LerConfiguracao(args_, ArquivoBdIni(), &criou);
    QSqlDatabase db = Conexao();
    if (db.isOpen()) db.close();
    if (config_.porta <= 0) {
        if (erro) *erro = QStringLiteral("Porta do servidor inválida.");
        return false;
    }
    db.setHostName(config_.servidor);
    db.setDatabaseName(config_.banco);
    db.setUserName(config_.usuario);
    db.setPassword(config_.senha);
    db.setPort(config_.porta);
    db.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=QVR"));
    if (!db.open()) {
        if (erro) {
            *erro = db.lastError().databaseText().trimmed();
            if (erro->isEmpty()) *erro = db.lastError().text().trimmed();
        }
        return false;
    }
    try {
        aplicarSessao();
        aposConectar();
    } catch (const Exception& e) {
        if (erro) *erro = e.Message();
        db.close();
        return false;
    }
    return true;
}

void TBancoDados::aplicarSessao()
{
    QSqlDatabase db = Conexao();
    funcoes::ExecuteSQL(QStringLiteral("SET client_encoding TO 'UTF8'"), db);
    funcoes::ExecuteSQL(QStringLiteral("SET search_path TO public"), db);
}

void TBancoDados::aposConectar()
{
    QSqlDatabase db = Conexao();
    usuarios_.clear();
    if (funcoes::TabelaExisteZeosPG(QStringLiteral("uctabusers"), db)) {
        QSqlQuery q(db);
        funcoes::Executa(q, QStringLiteral("select uciduser, ucusername from uctabusers"));
        while (q.next()) usuarios_.emplace_back(q.value(0).toInt(), q.value(1).toString());
    }
    // The keep-alive runs on the thread that owns the module (the main thread).
    if (thread() == QThread::currentThread() && QAbstractEventDispatcher::instance()) timer_->start();
}

bool TBancoDados::DataModuleCreate()
{
    BancoDados = this;
    funcoes::vParametrosEstacao = funcoes::NormalizaEstacao(funcoes::tbGetEnvVar(QStringLiteral("ESTACAO")));
    QString erro;
    if (!Conectar(&erro)) {
        funcoes::Erro(kMsgConectar + u'\r' + erro);
        Encerrar(1);
        return false;
    }
    return true;
}

void TBancoDados::TimerTimer()
{
    QSqlDatabase db = Conexao();
    if (!db.isOpen()) return;
    // A posting in progress owns the connection; a probe inside it would be refused after a
    // failed statement and would tell nothing.
    if (funcoes::ProfundidadeTransacao(db) > 0) return;
    timer_->stop();
    try {
        funcoes::ExecuteSQL(QStringLiteral("select 1"), db);
        timer_->start();
        return;
    } catch (const Exception& e1) {
        funcoes::Erro(kMsgConectar + u'\r' + e1.Message());
        db.close();
        QThread::msleep(static_cast<unsigned long>(std::max(0, EsperaReconexaoMs)));
        QString erro2;
        if (Conectar(&erro2)) {
            funcoes::ConexaoReaberta(Conexao());
            return;
        }
        funcoes::Erro(kMsgReconectar + u'\r' + (erro2.isEmpty() ? e1.Message() : erro2));
        Encerrar(1);
    }
}

int TBancoDados::GeraSequencia(const QString& tabela, const QString& coluna, int loja)
{
    if (!funcoes::IdentificadorValido(tabela) || !funcoes::IdentificadorValido(coluna))
        throw EDatabaseError(QStringLiteral("Nome de tabela ou coluna inválido: %1.%2").arg(tabela, coluna));
    QSqlDatabase db = Conexao();
    const QString serie = (tabela + u'.' + coluna).toLower();
    if (!sequenciasProntas_ && !funcoes::TabelaExisteZeosPG(QStringLiteral("qvr_sequencias"), db)) {
        // Created once, outside the caller's posting, by one station at a time.
        QSqlDatabase extra = QSqlDatabase::cloneDatabase(db, nomeConexao_ + QStringLiteral("_seq"));
        if (extra.open()) {
            try {
                funcoes::ExecuteSQL(QStringLiteral("SELECT pg_advisory_lock(hashtext('qvr_sequencias'))"), extra);
                funcoes::ExecuteSQL(QStringLiteral("CREATE TABLE IF NOT EXISTS qvr_sequencias (serie VARCHAR(130) NOT NULL, "
                                                   "loja INTEGER NOT NULL, ultimo INTEGER, PRIMARY KEY (serie, loja))"),
                                    extra);
            } catch (const Exception&) {
            }
            extra.close();
        }
        extra = QSqlDatabase();
        QSqlDatabase::removeDatabase(nomeConexao_ + QStringLiteral("_seq"));
    }
    // Two stations asking together take turns: the lock lasts until the caller's transaction ends,
    // so the number is taken and used under it. The series row makes a serializable posting whose
    // snapshot is older than another station's number fail with a serialization error (retried by
    // the posting) instead of reading a stale maximum.
    const funcoes::Parametros chave{{":pSERIE", serie}, {":wL", loja}};
    funcoes::ExecuteSQL(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(:pSERIE), :wL)"), chave, db);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO qvr_sequencias (serie, loja, ultimo) VALUES (:pSERIE, :wL, 0) "
                                       "ON CONFLICT DO NOTHING"), chave, db);
    sequenciasProntas_ = true;
    const QVariant v = funcoes::ValorSQL(
        QStringLiteral("UPDATE qvr_sequencias SET ultimo = COALESCE((SELECT MAX(%1) FROM %2 WHERE LOJA = :wL), 0) + 1 "
                       "WHERE serie = :pSERIE AND loja = :wL RETURNING ultimo").arg(coluna, tabela),
        chave, db);
    return v.toInt();
}

void TBancoDados::GeraSaldoCashBackLiberado()
{
    QSqlDatabase db = Conexao();
    const QString pendentes = QStringLiteral(
        "SELECT VC.NUMERO, VC.PK_VENDAS2, VC.CODIGO_CASHBACK, V1.CODIGO_CLIENTE, VC.VALOR_GERAR_TOTAL "
        "FROM VENDAS_CASHBACK AS VC INNER JOIN VENDAS1 AS V1 ON V1.NUMERO = VC.NUMERO "
        "WHERE CURRENT_DATE >= (V1.EMISSAO + VC.DIAS_LIBERAR) AND VC.GERADO = FALSE AND V1.LANCADO = 'S' "
        "ORDER BY VC.NUMERO, VC.PK_VENDAS2, VC.CODIGO_CASHBACK");
    {
        QSqlQuery q(db);
        funcoes::Executa(q, pendentes + QStringLiteral(" LIMIT 1"));
        if (!q.next()) return;
    }
    funcoes::AbreTransaction(db);
    try {
        funcoes::ExecuteSQL(QStringLiteral("LOCK TABLE SALDO_CASHBACK IN EXCLUSIVE MODE"), db);
        // Read again under the lock: another station may have released the same items meanwhile.
        QSqlQuery q(db);
        funcoes::Executa(q, pendentes + QStringLiteral(" FOR UPDATE OF VC"));
        while (q.next()) {
            const funcoes::Parametros chaves{{":pNUMERO", q.value(0).toInt()},
                                             {":pPK_VENDAS2", q.value(1).toInt()},
                                             {":pCODIGO_CASHBACK", q.value(2).toInt()}};
            funcoes::Parametros ins = chaves;
            ins.emplace_back(QStringLiteral(":pCODIGO_CLIENTE"), q.value(3).toInt());
            ins.emplace_back(QStringLiteral(":pVALOR"), q.value(4));
            funcoes::ExecuteSQL(
                QStringLiteral("INSERT INTO SALDO_CASHBACK (NUMERO,PK_VENDAS2,CODIGO_CASHBACK,CODIGO_CLIENTE,DATA,VALOR,TIPO,SALDO)"
                               "VALUES(:pNUMERO,:pPK_VENDAS2,:pCODIGO_CASHBACK,:pCODIGO_CLIENTE,CURRENT_TIMESTAMP,:pVALOR,1,"
                               "(COALESCE((SELECT SALDO FROM SALDO_CASHBACK WHERE CODIGO_CLIENTE = :pCODIGO_CLIENTE "
                               "ORDER BY ID DESC LIMIT 1), 0) + :pVALOR));"),
                ins, db);
            funcoes::ExecuteSQL(QStringLiteral("UPDATE VENDAS_CASHBACK SET GERADO = TRUE WHERE NUMERO = :pNUMERO AND "
                                               "PK_VENDAS2 = :pPK_VENDAS2 AND CODIGO_CASHBACK = :pCODIGO_CASHBACK AND "
                                               "GERADO = FALSE"),
                                chaves, db);
        }
        funcoes::SalvaTransaction(db);
    } catch (const Exception& e) {
        funcoes::CancelaTransaction(db);
        throw EDatabaseError(e.Message());
    }
}

const std::vector<GrupoFormaPagamento>& TBancoDados::QueryGruposFormasPagamentos()
{
    static const std::vector<GrupoFormaPagamento> grupos{
        {1, QStringLiteral("Dinheiro"), QStringLiteral("DINHEIRO"), true, 1},
        {2, QStringLiteral("Cartão de débito"), QStringLiteral("CARTAO"), true, 1},
        {3, QStringLiteral("Cartão de credito"), QStringLiteral("CARTAO"), true, 1},
        {4, QStringLiteral("Transações On-line"), QStringLiteral("TICKET"), true, 1},
        {5, QStringLiteral("Outros"), QStringLiteral("OUTROS"), true, 1},
        {6, QStringLiteral("Vale compra"), QStringLiteral("VALE_COMPRA"), true, 1},
        {7, QStringLiteral("Cheque"), QStringLiteral("CHEQUE_BOM"), true, 1},
        {8, QStringLiteral("Cheque pré"), QStringLiteral("CHEQUE_PRE"), true, 1},
    };
    return grupos;
}

const std::vector<FormaPagamento>& TBancoDados::QueryFormasPagamentos()
{
    static const std::vector<FormaPagamento> formas{
        {1, 1, QStringLiteral("Dinheiro"), true},     {2, 2, QStringLiteral("Visa"), true},
        {3, 2, QStringLiteral("Master"), true},       {4, 2, QStringLiteral("Outros"), true},
        {5, 3, QStringLiteral("Visa"), true},         {6, 3, QStringLiteral("Master"), true},
        {7, 3, QStringLiteral("Outros"), true},       {8, 4, QStringLiteral("PIX"), true},
        {9, 4, QStringLiteral("PicPay"), false},      {10, 4, QStringLiteral("PayPal"), false},
        {11, 4, QStringLiteral("PagSeguro"), false},  {12, 4, QStringLiteral("MercadoPago"), false},
        {13, 5, QStringLiteral("Outros"), true},      {14, 6, QStringLiteral("Vale compra"), true},
        {15, 7, QStringLiteral("Cheque bom"), true},  {16, 8, QStringLiteral("Cheque pré-datado"), true},
    };
    return formas;
}

std::vector<ItemListaFormaPagamento> TBancoDados::QueryListaFormasPagamentos() const
{
    std::vector<ItemListaFormaPagamento> out;
    QSqlQuery q(Conexao());
    funcoes::Executa(q, QStringLiteral(
        "SELECT\tTFP.ID,\n\tTFP.ID_GRUPO_FORMA_PAGAMENTO,\n\tTGFP.COLUNA,\n"
        "\tCASE WHEN TFP.ID_GRUPO_FORMA_PAGAMENTO IN (2, 3) THEN TGFP.DESCRICAO || ' - ' || TFP.DESCRICAO ELSE TFP.DESCRICAO END AS FORMAS_PAGAMENTOS\n"
        "FROM TAB_FORMAS_PAGAMENTOS AS TFP INNER JOIN TAB_GRUPOS_FORMAS_PAGAMENTOS AS TGFP ON TGFP.ID = TFP.ID_GRUPO_FORMA_PAGAMENTO\n"
        "WHERE TFP.ATIVO = TRUE AND TGFP.ATIVO = TRUE ORDER BY TFP.ID"));
    while (q.next())
        out.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString()});
    return out;
}
