// qvr-venda: fills this station's open sale from a short description and posts it, or reverses or
// duplicates a posted sale, printing the sale number, the time taken and the round trips.
//   qvr-venda --itens 101x2,102x1.5 [--prazo N] [--desconto 1,00] [--cliente C]
//   qvr-venda --estornar N
//   qvr-venda --duplicar N [--lancar]
//   qvr-venda --imprimir N PASTA  writes the sale's raw print jobs into PASTA, one file per job,
//   every question answered Yes (the printers of the station's settings stand for the real ones)
//   --falhar-em PASSO fails the posting at a named step (itens, recebimentos, origens, commit);
//   --pausar-em PASSO stops there for N seconds (--segundos, 30 by default), so that the program
//   can be killed inside the transaction, or just after its commit (lancada).
//   --rastrear keeps libpq's trace of the work in the data folder while the program runs.
//   --np N|S posts the sale as an NFC-e (N) or a SAT coupon (S) through the station's fiscal
//   configuration; a reversal of a fiscal sale cancels its document the same way.
//   --gerente LOGIN releases a reversal the station guards with the manager's password for a user
//   who is no manager (the password in QVR_SENHA_GERENTE or on the next line of standard input).
//   --responder sim|nao answers the posting's questions (the SAT holding another sale's coupon:
//   cancel it?), printed with the answer; No by default.
// Every use acts as a user: --usuario LOGIN [--arquivo-senha ARQUIVO], the password on standard
// input or in an owner-only file; the user needs the right of the sale screen (posting) or of the
// sales maintenance (the rest), and a reversal the manager's release when the station asks for it.
// A posting whose outcome was never printed (the program was killed) is reported by the next run.
// The database is BD.ini's (or the command line's, as for qvr); the station is ESTACAO.
#include "cash/contexto_caixa.h"
#include "cash/funcoes_caixa.h"
#include "platform/currency.h"
#include "platform/decimal.h"
#include "platform/despejo.h"
#include "platform/settings.h"
#include "platform/pg/erro_banco.h"
#include "platform/pg/pgdireto.h"
#include "invoicing/config/estacao/configurador.h"
#include "sales/fiscal/emissor_fiscal.h"
#include "sales/payment/totais_pagamento.h"
#include "sales/posting/duplicacao.h"
#include "sales/posting/estorno.h"
#include "sales/posting/lancamento.h"
#include "sales/posting/tabelas_venda.h"
#include "sales/posting/ultima_venda.h"
#include "sales/print/impressao_venda.h"
#include "platform/printers.h"
#include "platform/rawprinter.h"
#include "platform/report/pintor.h"
#include "shell/bancodados.h"
#include "shell/falha_banco.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/acesso/usuario_ferramenta.h"
#include "shell/principal/acesso/usuarios.h"
#include "shell/principal/parametros/dmgerais.h"
#include "shell/saida.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDriver>
#include <QThread>

#include <memory>

#include <libpq-fe.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

void escreve(FILE* f, const QString& texto) { std::fprintf(f, "%s\n", texto.toLocal8Bit().constData()); }

QString uso()
{
    return QStringLiteral("Uso: qvr-venda --itens CÓDIGOxQTD[,CÓDIGOxQTD...] [--prazo PARCELAS] [--desconto VALOR] "
                          "[--cliente CÓDIGO] [--np N|S] [--responder sim|nao] [--falhar-em PASSO | --pausar-em PASSO "
                          "[--segundos N]] [--rastrear]\n"
                          "       qvr-venda --estornar NÚMERO [--gerente LOGIN]\n       qvr-venda --duplicar NÚMERO [--lancar]\n"
                          "       qvr-venda --imprimir NÚMERO PASTA\n"
                          "Sempre com --usuario LOGIN [--arquivo-senha ARQUIVO] (a senha na entrada padrão ou no arquivo).\n"
                          "--gerente LOGIN: o gerente que libera o estorno (a senha em QVR_SENHA_GERENTE ou na linha "
                          "seguinte da entrada padrão).\n"
                          "PASSO: itens, recebimentos, origens ou commit; para --pausar-em também lancada (depois do commit).");
}

QString valor(const QStringList& a, const QString& chave)
{
    const qsizetype i = a.indexOf(chave);
    return i >= 0 && i + 1 < a.size() ? a[i + 1] : QString();
}

// Round trips of the work, counted from libpq's trace of the connection as it is written: the
// trace itself (statements and values) is kept nowhere unless --rastrear asks for it, and then
// in the data folder, readable by the owner only, and removed when the program ends normally.
class Viagens {
public:
    Viagens(QSqlDatabase db, bool rastrear) : conn_(*static_cast<PGconn* const*>(db.driver()->handle().constData()))
    {
        if (rastrear) {
            arquivo_ = platform::dataDir() +
                       QStringLiteral("/qvr-venda-rastro-%1.txt").arg(QCoreApplication::applicationPid());
            const int fd = ::open(QFile::encodeName(arquivo_).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (fd >= 0) {
                ::fchmod(fd, 0600);
                copia_ = ::fdopen(fd, "w");
            }
            if (!copia_) {
                if (fd >= 0) ::close(fd);
                escreve(stderr, QStringLiteral("Não foi possível criar o rastro %1.").arg(arquivo_));
                arquivo_.clear();
            }
        }
        cookie_io_functions_t funcoes{};
        funcoes.write = &Viagens::Escrever;
        f_ = ::fopencookie(this, "w", funcoes);
        PQtrace(conn_, f_);
        PQsetTraceFlags(conn_, PQTRACE_SUPPRESS_TIMESTAMPS);
    }
    Viagens(const Viagens&) = delete;
    Viagens& operator=(const Viagens&) = delete;
    ~Viagens()
    {
        Parar();
        if (!arquivo_.isEmpty()) QFile::remove(arquivo_);
    }
    int Parar()
    {
        if (f_) {
            PQuntrace(conn_);
            std::fclose(f_);
            f_ = nullptr;
            if (copia_) std::fclose(copia_);
            copia_ = nullptr;
        }
        return n_;
    }

private:
    static ssize_t Escrever(void* eu, const char* dados, size_t tamanho)
    {
        auto* v = static_cast<Viagens*>(eu);
        if (v->copia_) std::fwrite(dados, 1, tamanho, v->copia_);
        for (size_t i = 0; i < tamanho; ++i) {
            if (dados[i] != '\n') {
                // Only the start of a line tells a round trip; the rest is not kept.
                if (v->linha_.size() < 64) v->linha_ += dados[i];
                continue;
            }
            if (v->linha_.startsWith("F\t") && (v->linha_.contains("\tSync") || v->linha_.contains("\tQuery\t")))
                ++v->n_;
            v->linha_.clear();
        }
        return static_cast<ssize_t>(tamanho);
    }

    PGconn* conn_;
    FILE* f_ = nullptr;
    FILE* copia_ = nullptr;
    QString arquivo_;
    QByteArray linha_;
    int n_ = 0;
};

// The open sale: header and items at the products' cash prices, instalments a month apart.
void preencher(QSqlDatabase db, const UFuncoesVendas::TabelasVenda& t, const QString& itens, int prazo,
               Currency desconto, int cliente, const platform::SessaoUsuario& sessao, int estacao)
{
    using UFuncoesVendas::EVenda;
    UFuncoesVendas::LimparTabelasTMP(t, db);
    Currency sub;
    int n = 0;
    for (const QString& parte : itens.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList cq = parte.split(QLatin1Char('x'));
        bool ok = false;
        const qint64 codigo = cq.value(0).trimmed().toLongLong(&ok);
        const Decimal qtd = Decimal::fromString(cq.value(1, QStringLiteral("1")));
        if (!ok || qtd <= Decimal()) throw EVenda(QStringLiteral("Item inválido: %1").arg(parte));
        const auto p = pgdireto::Executa(db,
                                         QStringLiteral("SELECT COALESCE(preco_vista, 0), nome, un FROM produtos WHERE "
                                                        "codigo = $1::bigint AND ativo"),
                                         {QString::number(codigo)});
        if (p.vazio()) throw EVenda(QStringLiteral("Produto %1 não encontrado ou inativo.").arg(codigo));
        const Decimal preco = Decimal::fromString(*p.linhas[0][0]);
        const Currency total = (preco * qtd).toCurrency(Decimal::Rounding::ABNT).roundABNT(2);
        sub = sub + total;
        pgdireto::Executa(db,
                          QStringLiteral("INSERT INTO ") + t.vendas2 +
                              QStringLiteral(" (codigo_produto, nome_produto, un, valor_un, qtd, valor_total, num_item) "
                                             "VALUES ($1::bigint, $2, $3, $4::numeric, $5::numeric, $6::numeric, "
                                             "$7::integer)"),
                          {QString::number(codigo), p.linhas[0][1], p.linhas[0][2], preco.toShortString(),
                           qtd.toShortString(), total.toString(2), QString::number(++n)});
    }
    if (n == 0) throw EVenda(QStringLiteral("Informe ao menos um item."));
    // a discount above the station's allowed share needs a manager, as at the sale screen
    const Decimal permitido = Decimal::fromString(UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_venda"), db, estacao)
                                                      .Texto(QStringLiteral("total_desconto_permitido")));
    if (PagamentoVenda::DescontoPrecisaGerente(sub, Currency(), Currency(), permitido, desconto) &&
        !UFuncoesUsuarios::EhGerente(sessao, db))
        throw EVenda(QString::fromUtf8(UFuncoesUsuarios::kSemPermissaoGerente));
    const Currency total = sub - desconto;
    pgdireto::Executa(db,
                      QStringLiteral("INSERT INTO ") + t.vendas1 +
                          QStringLiteral(" (numero, emissao, tipo, np, codigo_cliente, nome_cliente, sub_total, desconto, "
                                         "total, dinheiro, troco, lancado, documento) SELECT 0, CURRENT_DATE, $1, 'P', "
                                         "$2::integer, COALESCE((SELECT nome FROM clientes WHERE codigo = $2::integer), "
                                         "'CONSUMIDOR'), $3::numeric, $4::numeric, $5::numeric, $6::numeric, 0, 'N', 0"),
                      {prazo > 0 ? QStringLiteral("P") : QStringLiteral("V"), QString::number(cliente), sub.toString(2),
                       desconto.toString(2), total.toString(2), prazo > 0 ? QStringLiteral("0") : total.toString(2)});
    if (prazo > 0) {
        // Equal instalments, the last taking the cents left.
        const Currency parcela = Currency::fromRaw(total.raw() / prazo).truncateTo(2);
        for (int i = 1; i <= prazo; ++i) {
            const Currency v = i < prazo ? parcela : total - parcela * (prazo - 1);
            pgdireto::Executa(db,
                              QStringLiteral("INSERT INTO ") + t.vendas3 +
                                  QStringLiteral(" (vencimento, valor, numero_parcela) VALUES ((CURRENT_DATE + "
                                                 "make_interval(months => $1::integer))::date, $2::numeric, $1::integer)"),
                              {QString::number(i), v.toString(2)});
        }
    }
}

// The station's fiscal configuration run without a window, its notices on the error stream, and
// the station's emitter of NFC-e and SAT coupons over it.
class FiscalSemJanela : public fiscalconfig::HostConfiguracaoFiscal {
public:
    FiscalSemJanela(QSqlDatabase db, int estacao)
    {
        dm_.DataModuleCreate(db, estacao);
        shell::DefinirDMGerais(&dm_);
        configurador_ = std::make_unique<fiscalconfig::TConfiguradorFiscal>(dm_, this);
        configurador_->Atualizar();
        UFuncoesVendas::DefinirEmissorFiscal(&emissor_);
    }
    ~FiscalSemJanela() override
    {
        UFuncoesVendas::DefinirEmissorFiscal(nullptr);
        configurador_.reset();
        shell::DefinirDMGerais(nullptr);
    }
    FiscalSemJanela(const FiscalSemJanela&) = delete;
    FiscalSemJanela& operator=(const FiscalSemJanela&) = delete;
    const UFuncoesVendas::FiscalEmitter* Emissor() const { return &emissor_; }
    QString Liquidar(QSqlDatabase db, int estacao) const { return emissor_.LiquidarNFCeEstacao(db, estacao); }
    void Alerta(const QString& texto) override { escreve(stderr, texto); }
    void Aviso(const QString& texto) override { escreve(stderr, texto); }
    void ErroSAT(const QString& texto) override { escreve(stderr, texto); }

private:
    shell::TDMGerais dm_;
    std::unique_ptr<fiscalconfig::TConfiguradorFiscal> configurador_;
    VendaFiscal::EmissorFiscalEstacao emissor_;
};

// The open sale made fiscal: its mode, and each line's NCM and fiscal profile from its product (the
// SAT profile for a SAT sale), as the sale screen fills them.
void TornarFiscal(QSqlDatabase db, const UFuncoesVendas::TabelasVenda& t, const QString& np)
{
    pgdireto::Executa(db, QStringLiteral("UPDATE ") + t.vendas1 + QStringLiteral(" SET np = $1"), {np});
    pgdireto::Executa(db,
                      QStringLiteral("UPDATE ") + t.vendas2 +
                          QStringLiteral(" t SET ncm = p.ncm, codigo_cfop = COALESCE(CASE WHEN $1 = 'S' THEN "
                                         "p.codigo_perfil_fiscal_sat END, p.codigo_perfil_fiscal) FROM produtos p WHERE "
                                         "p.codigo = t.codigo_produto"),
                      {np});
}

}  // namespace

// The report and slip jobs as PDF files of the folder, one sub-folder per printer as the raw jobs.
class DestinoPastaPdf : public report::DestinoImpressao {
public:
    explicit DestinoPastaPdf(QString pasta) : pasta_(std::move(pasta)) { report::setDestinoImpressao(this); }
    ~DestinoPastaPdf() override { report::setDestinoImpressao(nullptr); }
    bool imprimir(const report::Documento& doc, const report::TrabalhoImpressao& job, QString* erro) override
    {
        QString nome = job.impressora;
        for (QChar& c : nome)
            if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control) c = u'_';
        const QString dir = pasta_ + u'/' + (nome.trimmed().isEmpty() ? QStringLiteral("Padrao") : nome.trimmed());
        if (!QDir().mkpath(dir)) {
            if (erro) *erro = QStringLiteral("Não foi possível criar a pasta %1").arg(dir);
            return false;
        }
        return report::exportarPdf(doc, QStringLiteral("%1/%2-%3.pdf")
                                            .arg(dir, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz")))
                                            .arg(++seq_),
                                   erro);
    }

private:
    QString pasta_;
    int seq_ = 0;
};

// The sale's prints as files of the folder, named by job; the station's printers are those its
// settings name, the first of them current.
int imprimirVenda(QSqlDatabase db, int estacao, int numero, const QString& pasta)
{
    QStringList nomes{QStringLiteral("Padrao")};
    const auto r = pgdireto::Executa(db, QStringLiteral("SELECT outra_impressora AS nome FROM parametros_venda WHERE estacao = "
                                                        "$1::integer UNION ALL SELECT impressora FROM parametros_departamentos "
                                                        "WHERE estacao = $1::integer"),
                                     {QString::number(estacao)});
    for (const auto& l : r.linhas)
        if (l[0] && !l[0]->trimmed().isEmpty() && !nomes.contains(l[0]->trimmed())) nomes << l[0]->trimmed();
    platform::FixedPrinterProvider impressoras(nomes, nomes.first());
    platform::Printers::setProvider(&impressoras);
    platform::SpoolFolderSink destino(pasta);
    platform::RawPrinter::setSink(&destino);
    DestinoPastaPdf pdfs(pasta);
    UFuncoesVendas::ImpressoraVenda impressao(db, estacao, nullptr, [](const QString& pergunta) {
        escreve(stdout, pergunta + QStringLiteral(" Sim"));
        return true;
    });
    const bool achada = impressao.Imprimir(numero, false, false);
    platform::RawPrinter::setSink(nullptr);
    platform::Printers::setProvider(nullptr);
    return achada ? saida::kOk : saida::kBanco;
}

namespace {

int principal(int argc, char** argv)
{
    platform::SemDespejoDeMemoria();  // the database password, the certificate's
    TBancoDados::RecolherSenha(argc, argv);
    // The prints draw reports and slips, which need the fonts of a GUI application (without a screen).
    bool imprimindo = false;
    for (int i = 1; i < argc; ++i) imprimindo = imprimindo || qstrcmp(argv[i], "--imprimir") == 0;
    if (imprimindo && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> aplicacao =
        imprimindo ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("QVR"));
    QCoreApplication::setOrganizationName(QStringLiteral("QVR"));
    const QStringList a = QCoreApplication::arguments();
    const QString itens = valor(a, QStringLiteral("--itens"));
    const int estornar = valor(a, QStringLiteral("--estornar")).toInt();
    const int duplicar = valor(a, QStringLiteral("--duplicar")).toInt();
    const int imprimir = valor(a, QStringLiteral("--imprimir")).toInt();
    const qsizetype posImprimir = a.indexOf(QStringLiteral("--imprimir"));
    const QString pastaImpressao = posImprimir >= 0 && posImprimir + 2 < a.size() ? a[posImprimir + 2] : QString();
    if (a.contains(QStringLiteral("-h")) || a.contains(QStringLiteral("--help")) ||
        (itens.isEmpty() && estornar <= 0 && duplicar <= 0 && (imprimir <= 0 || pastaImpressao.isEmpty()))) {
        escreve(stdout, uso());
        return a.size() > 1 && !a.contains(QStringLiteral("-h")) && !a.contains(QStringLiteral("--help")) ? saida::kUso
                                                                                                         : saida::kOk;
    }
    const QString np = valor(a, QStringLiteral("--np")).trimmed().toUpper();
    if (a.contains(QStringLiteral("--np")) && np != QLatin1String("N") && np != QLatin1String("S")) {
        escreve(stdout, uso());
        return saida::kUso;
    }
    // a discount that is no amount is refused, never taken as none
    Currency desconto;
    if (a.contains(QStringLiteral("--desconto"))) {
        bool ok = false;
        desconto = Currency::fromString(valor(a, QStringLiteral("--desconto")), &ok);
        if (!ok || desconto < Currency()) {
            escreve(stderr, QStringLiteral("Desconto inválido: \"%1\" (informe um valor como 1,50).")
                                .arg(valor(a, QStringLiteral("--desconto"))));
            return saida::kUso;
        }
    }
    const funcoes::Estacao estacao = funcoes::AvaliaEstacao(funcoes::LerEstacao());
    if (estacao.situacao != funcoes::SituacaoEstacao::Valida) {
        escreve(stderr, estacao.situacao == funcoes::SituacaoEstacao::NaoDefinida
                            ? QStringLiteral("A variável ESTACAO não está definida.")
                            : funcoes::MensagemEstacao(estacao));
        return saida::kEstacao;
    }
    TBancoDados banco(a);
    int status = saida::kBanco;
    banco.Encerrar = [&](int s) { status = s; };
    if (!banco.DataModuleCreate()) return status == saida::kOk ? saida::kBanco : status;
    QSqlDatabase db = banco.Conexao();
    const int est = funcoes::NumeroEstacao();
    // The user the tool acts as needs the right of the window that does the same: the sale screen
    // to post, the sales maintenance to reverse, duplicate or print; the reversal checks the
    // manager's release itself when the station asks for it.
    std::optional<platform::SessaoUsuario> sessao, gerente;
    {
        const QString janela = estornar > 0 || duplicar > 0 || imprimir > 0 ? QStringLiteral("TFrmManutencaoVendas")
                                                                            : QStringLiteral("TFrmInclusaoVendas");
        platform::ControleAcesso acesso(db);
        const auto u = UFuncoesUsuarios::LerUsuarioFerramenta(a, acesso);
        if (!u.sessao || !UFuncoesUsuarios::PodeAbrirClasse(acesso, *u.sessao, janela)) {
            escreve(stderr, u.informado && !u.sessao ? u.erro : QString::fromUtf8(UFuncoesUsuarios::kSemPermissaoOpcao));
            if (!u.informado) escreve(stderr, QString::fromUtf8(UFuncoesUsuarios::kComoInformarUsuario));
            return saida::kBanco;
        }
        sessao = u.sessao;
        // a cashier's reversal released by a manager, as the window's release screen does
        const auto g = UFuncoesUsuarios::LerGerenteFerramenta(a, acesso);
        if (g.informado && !g.sessao) {
            escreve(stderr, QStringLiteral("Gerente: ") + g.erro);
            return saida::kBanco;
        }
        gerente = g.sessao;
    }
    try {
        if (imprimir > 0) return imprimirVenda(db, est, imprimir, pastaImpressao);
        const UFuncoesVendas::TabelasVenda t(est);
        if (!UFuncoesVendas::ReservarEstacao(est, db))
            throw UFuncoesVendas::EVenda(QStringLiteral("A estação %1 já está em uso por outro programa.").arg(est));
        // A posting whose outcome was never shown (the program was killed after its commit).
        const QString nota = UFuncoesVendas::ArquivoUltimaVenda(est);
        const QString ultima = UFuncoesVendas::ConferirUltimaVenda(db, nota);
        if (!ultima.isEmpty()) escreve(stdout, ultima);
        std::fflush(stdout);
        const bool rastrear = a.contains(QStringLiteral("--rastrear"));
        for (const QString& e : UFuncoesVendas::CriarTabelas(t, db)) escreve(stderr, e);
        if (!UFuncoesCaixa::StatusCaixaOk(false, false, db) || UFuncoesCaixa::vNumeroCaixa <= 0)
            throw UFuncoesVendas::EVenda(QStringLiteral("O caixa não está aberto, verifique!"));
        // A fiscal sale, or the reversal of one: the station's fiscal configuration and emitter.
        std::unique_ptr<FiscalSemJanela> fiscal;
        const bool reversoFiscal =
            estornar > 0 && !pgdireto::Executa(db,
                                               QStringLiteral("SELECT 1 FROM vendas1 WHERE numero = $1::integer AND "
                                                              "upper(trim(COALESCE(np, 'P'))) IN ('N', 'S')"),
                                               {QString::number(estornar)})
                                  .vazio();
        if (!np.isEmpty() || reversoFiscal) fiscal = std::make_unique<FiscalSemJanela>(db, est);
        // A sale confirmed now as an NFC-e settles the station's open documents itself (and may take
        // its own back); otherwise they are settled here, at the start.
        if (fiscal && np != QLatin1String("N")) {
            const QString liquidacao = fiscal->Liquidar(db, est);
            if (!liquidacao.isEmpty()) escreve(stdout, liquidacao);
        }
        QElapsedTimer relogio;
        if (estornar > 0) {
            UFuncoesVendas::PedidoEstorno p;
            p.numero = estornar;
            p.estacao = est;
            p.numeroCaixa = UFuncoesCaixa::vNumeroCaixa;
            p.sessao = sessao;
            p.gerente = gerente ? gerente : sessao;  // --gerente, else the tool's user if a manager
            p.usuario = sessao->Login();
            p.idUsuario = sessao->Id();
            if (fiscal) p.fiscal = fiscal->Emissor();
            Viagens v(db, rastrear);
            relogio.start();
            const auto r = UFuncoesVendas::Estornar(db, p);
            const qint64 ms = relogio.elapsed();
            escreve(r.estornado ? stdout : stderr, r.mensagem);
            escreve(stdout, QStringLiteral("%1 ms, %2 viagens ao servidor.").arg(ms).arg(v.Parar()));
            return r.estornado ? saida::kOk : saida::kBanco;
        }
        if (duplicar > 0) {
            relogio.start();
            const auto r = UFuncoesVendas::Duplicar(db, duplicar, est, UFuncoesCaixa::vNumeroCaixa);
            escreve(r.duplicada ? stdout : stderr, r.mensagem);
            if (!r.duplicada) return saida::kBanco;
            if (!a.contains(QStringLiteral("--lancar"))) return saida::kOk;
        } else {
            preencher(db, t, itens, valor(a, QStringLiteral("--prazo")).toInt(), desconto,
                      valor(a, QStringLiteral("--cliente")).toInt(), *sessao, est);
        }
        if (!np.isEmpty()) TornarFiscal(db, t, np);
        UFuncoesVendas::PedidoLancamento p;
        p.estacao = est;
        p.numeroCaixa = UFuncoesCaixa::vNumeroCaixa;
        p.turno = UFuncoesCaixa::vTurno;
        p.usuario = sessao->Login();
        if (fiscal) p.fiscal = fiscal->Emissor();
        // the posting's questions: printed with the answer --responder gives (No by default)
        const bool sim = valor(a, QStringLiteral("--responder")).trimmed().toLower() == QLatin1String("sim");
        p.pergunta = [sim](const QString& pergunta) {
            escreve(stdout, pergunta + (sim ? QStringLiteral(" Sim") : QStringLiteral(" Não")));
            std::fflush(stdout);
            return sim;
        };
        const QString falhar = valor(a, QStringLiteral("--falhar-em"));
        const QString pausar = valor(a, QStringLiteral("--pausar-em"));
        const int segundos = std::max(1, valor(a, QStringLiteral("--segundos")).isEmpty()
                                             ? 30
                                             : valor(a, QStringLiteral("--segundos")).toInt());
        p.aoPasso = [&](const char* passo) {
            const QString nome = QString::fromLatin1(passo);
            if (nome == falhar)
                throw UFuncoesVendas::EVenda(QStringLiteral("Falha pedida no passo \"%1\": nada foi gravado.").arg(nome));
            if (nome == pausar) {
                escreve(stdout, QStringLiteral("Pausa de %1 s no passo \"%2\" (pid %3).")
                                    .arg(segundos)
                                    .arg(nome)
                                    .arg(QCoreApplication::applicationPid()));
                std::fflush(stdout);
                QThread::sleep(static_cast<unsigned long>(segundos));
            }
        };
        Viagens v(db, rastrear);
        relogio.start();
        p.notaUltimaVenda = nota;
        const auto r = UFuncoesVendas::Lancar(db, p);
        const qint64 ms = relogio.elapsed();
        const int viagens = v.Parar();
        // The note goes once the outcome is out of this process.
        const auto mostrado = [&] {
            std::fflush(stdout);
            std::fflush(stderr);
            UFuncoesVendas::LimparUltimaVenda(nota);
        };
        if (!r.lancado) {
            escreve(stderr, r.mensagem);
            mostrado();
            return saida::kBanco;
        }
        escreve(stdout, QStringLiteral("Venda nº %1 lançada (protocolo %2) em %3 ms, %4 viagens ao servidor, %5 tentativa(s).")
                            .arg(r.numero)
                            .arg(r.protocolo)
                            .arg(ms)
                            .arg(viagens)
                            .arg(r.tentativas));
        if (r.lidoAposQueda) escreve(stdout, QStringLiteral("A conexão caiu no commit: a venda foi lida de volta."));
        if (!r.aviso.isEmpty()) escreve(stdout, r.aviso);
        mostrado();
        return saida::kOk;
    } catch (const EDatabaseError&) {
        throw;  // said once, by main
    } catch (const std::exception& e) {
        escreve(stderr, QString::fromUtf8(e.what()));
        return saida::kBanco;
    }
}

}  // namespace

// The posting is one transaction: a database that fails under it (or under the user's check
// before it) leaves nothing of the sale written.
int main(int argc, char** argv)
{
    return saida::RodarComBanco(QStringLiteral("qvr-venda"), [&] { return principal(argc, argv); });
}
