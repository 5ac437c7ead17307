// qvr-migrate: the schema check and, when the schema is behind, the migration run, without a window.
// Takes the connection settings of the program (BD.ini, the switches -ip -bd -pw -ub -pt) and the
// station number of ESTACAO; prints its progress; exits 0 when the schema is current (the statuses
// of shell/saida.h otherwise).
#include "platform/despejo.h"
#include "schema/migracao.h"
#include "schema/passo_etapas.h"
#include "schema/tabela_cest.h"
#include "shell/bancodados.h"
#include "shell/estacao.h"
#include "shell/funcoes_ambiente.h"
#include "shell/principal/acesso/usuario_ferramenta.h"
#include "shell/saida.h"
#include "platform/acesso/controle_acesso.h"
#include "platform/settings.h"

#include <QDir>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <optional>

namespace {

void escreve(FILE* f, const QString& texto)
{
    // The messages of the program break their lines with CR, as its message boxes do.
    std::fputs(QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n').toLocal8Bit().constData(), f);
    std::fputc('\n', f);
    std::fflush(f);
}

// The run's progress as lines of text: every label, and the bar in steps of ten.
class ProgressoConsole : public esquema::Progresso {
public:
    void Rotulo(const QString& texto) override
    {
        const QString t = texto.trimmed();
        if (t != ultimo_) escreve(stdout, t);
        ultimo_ = t;
    }
    void Barra(int minimo, int maximo, int posicao) override
    {
        minimo_ = minimo;
        maximo_ = maximo;
        posicao_ = posicao;
    }
    void Avancar() override
    {
        ++posicao_;
        const int faixa = maximo_ - minimo_;
        if (faixa > 0 && (posicao_ - minimo_) * 10 / faixa != (posicao_ - 1 - minimo_) * 10 / faixa)
            escreve(stdout, QStringLiteral("  %1%").arg((posicao_ - minimo_) * 100 / faixa));
    }

private:
    QString ultimo_;
    int minimo_ = 0, maximo_ = 100, posicao_ = 0;
};

// The switches of the program and the usage text.
const QStringList kComValor = QStringList{QStringLiteral("-ip"), QStringLiteral("-pt"), QStringLiteral("-bd"),
                                         QStringLiteral("-ub"), QStringLiteral("-pw"), QStringLiteral("--cest")} +
                              UFuncoesUsuarios::OpcoesUsuarioFerramenta();
// The window that imports the CEST table: its menu entries' rights are the ones --cest asks for.
const QString kJanelaCest = QStringLiteral("TFrmAtualizaTabelas");

QString uso()
{
    return QStringLiteral(
               "uso: qvr-migrate [-ip servidor] [-pt porta] [-bd banco] [-ub usuario] [-pw senha]\n"
               "                 [--cest arquivo --usuario LOGIN [--arquivo-senha ARQUIVO]]\n"
               "Confere a estrutura do banco de dados e, quando desatualizada, atualiza-a, sem janela.\n"
               "\n"
               "  -ip servidor   nome ou endereço do servidor PostgreSQL\n"
               "  -pt porta      porta do servidor (1 a 65535)\n"
               "  -bd banco      nome do banco de dados\n"
               "  -ub usuario    usuário do banco de dados\n"
               "  -pw senha      senha (prefira a chave Senha do BD.ini: uma senha na linha de comando\n"
               "                 fica no histórico do terminal)\n"
               "  --cest arquivo depois da estrutura, importa a tabela CEST nacional de um arquivo CSV\n"
               "                 (CEST; NCM; descrição[; segmento] por linha): o arquivo é conferido inteiro\n"
               "                 antes de gravar, e os pares CEST e NCM já gravados recebem a descrição do arquivo;\n"
               "                 pede o usuário do sistema com o direito da janela Atualizar Tabelas\n"
               "  --usuario LOGIN  usuário do sistema; a senha vem da primeira linha da entrada padrão\n"
               "  --arquivo-senha ARQUIVO  ou da primeira linha desse arquivo (só do dono, chmod 600)\n"
               "  -h, --help     mostra este texto\n"
               "\n"
               "As configurações não dadas vêm de %1 (seção [BancoDados]: IP Servidor,\n"
               "Nome Banco Dados, Usuario, Senha, Porta). A estação vem da variável ESTACAO (1, 2, 3, ...);\n"
               "vazia, vale a estação gravada para o usuário, ou a estação 1, que fica gravada.\n"
               "\n"
               "Códigos de saída: 0 estrutura em dia; 1 banco de dados inacessível ou atualização com erro;\n"
               "2 parâmetro desconhecido ou sem valor; 3 estação inválida; 4 BD.ini, parâmetro ou arquivo CEST\n"
               "com valor inválido, ou usuário do sistema sem o direito de importar a tabela CEST.")
        .arg(QDir::toNativeSeparators(platform::dataDir() + QStringLiteral("/BD.ini")));
}

// An unknown switch, or a switch without its value: the message, empty when the arguments are good.
QString conferirArgumentos(const QStringList& args)
{
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (!kComValor.contains(a)) return QStringLiteral("qvr-migrate: parâmetro desconhecido \"%1\".").arg(a);
        if (i + 1 >= args.size()) return QStringLiteral("qvr-migrate: falta o valor do parâmetro %1.").arg(a);
        ++i;
    }
    return {};
}

}  // namespace

int main(int argc, char** argv)
{
    platform::SemDespejoDeMemoria();  // the database password, the certificate's
    TBancoDados::RecolherSenha(argc, argv);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("QVR"));
    QCoreApplication::setOrganizationName(QStringLiteral("QVR"));
    const QStringList args = QCoreApplication::arguments();
    if (args.contains(QStringLiteral("-h")) || args.contains(QStringLiteral("--help"))) {
        escreve(stdout, uso());
        return saida::kOk;
    }
    if (const QString erro = conferirArgumentos(args); !erro.isEmpty()) {
        escreve(stderr, erro);
        escreve(stderr, uso());
        return saida::kUso;
    }

    // The CEST file is read and checked whole before the database is touched.
    std::optional<esquema::LeituraCest> cest;
    if (const qsizetype i = args.indexOf(QStringLiteral("--cest")); i > 0) {
        cest = esquema::LerArquivoCest(args[i + 1]);
        if (!cest->erro.isEmpty()) {
            escreve(stderr, QStringLiteral("Tabela CEST não importada (%1): %2").arg(args[i + 1], cest->erro));
            return saida::kConfiguracao;
        }
    }

    // The station: the same rule as the program's.
    const funcoes::Estacao estacao = funcoes::AvaliaEstacao(funcoes::LerEstacao());
    if (estacao.situacao == funcoes::SituacaoEstacao::NaoDefinida) {
        if (!funcoes::GuardarEstacao(QStringLiteral("1"))) {
            escreve(stderr, QStringLiteral("A variável ESTACAO não está definida e não foi possível gravar a estação 1."));
            return saida::kEstacao;
        }
        escreve(stdout, QStringLiteral("A variável ESTACAO não está definida: esta é a estação 1, gravada para o usuário."));
    } else if (estacao.situacao != funcoes::SituacaoEstacao::Valida) {
        escreve(stderr, funcoes::MensagemEstacao(estacao));
        return saida::kEstacao;
    }

    TBancoDados banco(args);
    {
        const ConfiguracaoConexao c = TBancoDados::LerConfiguracao(args, banco.ArquivoBdIni());
        escreve(stdout, QStringLiteral("Servidor %1, porta %2, banco de dados %3, estação %4.")
                            .arg(c.servidor.isEmpty() ? QStringLiteral("local") : c.servidor)
                            .arg(c.porta)
                            .arg(c.banco.isEmpty() ? QStringLiteral("(o do usuário)") : c.banco,
                                 funcoes::NormalizaEstacao(funcoes::LerEstacao())));
        if (!c.aviso.isEmpty()) escreve(stdout, c.aviso);
    }
    int status = saida::kBanco;
    banco.Encerrar = [&](int s) { status = s; };
    if (!banco.DataModuleCreate()) return status == saida::kOk ? saida::kBanco : status;
    QElapsedTimer relogio;
    relogio.start();
    try {
        const esquema::Definicoes defs = esquema::Definicoes::Carregar(esquema::Definicoes::PastaPadrao());
        QSqlDatabase db = banco.Conexao();
        ProgressoConsole progresso;
        esquema::TravaEsquema trava(db);
        esquema::Migracao m(defs, db, funcoes::vParametrosEstacao);
        esquema::InstalarPassos(m.etapas);
        m.DefinirProgresso(&progresso);
        m.DefinirAlerta([](const QString& a) { escreve(stderr, a); });
        escreve(stdout, QStringLiteral("Aguarde...Verificando Banco de Dados"));
        const esquema::Verificacao v = m.Verificar();
        if (!v.atrasado && !v.chavesImpedidas.isEmpty()) {
            // never "em dia" while a key is missing
            for (const QString& a : v.chavesImpedidas) escreve(stderr, a);
            escreve(stdout, QStringLiteral("Estrutura do banco de dados em dia, exceto %1 chave(s) que as linhas ditas acima "
                                           "impedem de refazer (%2 ms).")
                                .arg(v.chavesImpedidas.size())
                                .arg(relogio.elapsed()));
        } else if (!v.atrasado) {
            escreve(stdout, QStringLiteral("Estrutura do banco de dados em dia (%1 ms).").arg(relogio.elapsed()));
        } else {
            escreve(stdout, QStringLiteral("%1 diferença(s) encontrada(s); atualizando a estrutura.").arg(v.diferencas.size()));
            m.Executar();
            escreve(stdout,
                    QStringLiteral("Estrutura atualizada: %1 comando(s) em %2 ms.").arg(m.Comandos()).arg(relogio.elapsed()));
        }
        // The tables of users and rights, which the protection of the database then hands to their
        // owner (scripts/protecao-loja.sql runs after this program).
        platform::ControleAcesso::CriarTabelas(db);
        // A database that had users and has none now (an old one restored with its users' table
        // empty) takes its first user from the owner only: the installation's first user
        // (Acesso/LoginInicial and Acesso/SenhaInicial, or the data folder's usuario-inicial) is made here.
        try {
            platform::ControleAcesso(db).Preparar();
        } catch (const std::exception& e) {
            escreve(stderr, QStringLiteral("O primeiro usuário não foi criado: %1").arg(QString::fromUtf8(e.what())));
        }
        if (cest) {
            // the same user and right as the window that imports it
            platform::ControleAcesso acesso(db);
            const auto u = UFuncoesUsuarios::LerUsuarioFerramenta(args, acesso);
            if (!u.sessao || !UFuncoesUsuarios::PodeAbrirClasse(acesso, *u.sessao, kJanelaCest)) {
                escreve(stderr, QStringLiteral("Tabela CEST não importada: %1")
                                    .arg(u.informado && !u.sessao ? u.erro
                                                                  : QString::fromUtf8(UFuncoesUsuarios::kSemPermissaoOpcao)));
                if (!u.informado) escreve(stderr, QString::fromUtf8(UFuncoesUsuarios::kComoInformarUsuario));
                return saida::kConfiguracao;
            }
            try {
                const esquema::ResultadoCest r = esquema::ImportarTabelaCest(db, cest->linhas);
                escreve(stdout, QStringLiteral("Tabela CEST importada: %1 linha(s) nova(s), %2 atualizada(s).")
                                    .arg(r.novas)
                                    .arg(r.atualizadas));
            } catch (const std::exception& e) {
                escreve(stderr, QStringLiteral("A tabela CEST não foi importada (nada foi gravado): %1")
                                    .arg(esquema::TextoDoErro(e)));
                return saida::kBanco;
            }
        }
        return saida::kOk;
    } catch (const std::exception& e) {
        escreve(stderr, esquema::MensagemErroMigracao(esquema::TextoDoErro(e), banco.Conexao().userName()));
        return saida::kBanco;
    }
}
