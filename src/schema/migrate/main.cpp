// qvr-migrate: the schema check and, when the schema is behind, the migration run, without a window.
// Takes the connection settings of the program (BD.ini, the switches -ip -bd -pw -ub -pt) and the
// station number of ESTACAO; prints its progress; exits 0 when the schema is current.
#include "schema/migracao.h"
#include "schema/passo_etapas.h"
#include "shell/bancodados.h"
#include "shell/estacao.h"
#include "shell/funcoes_ambiente.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

void escreve(FILE* f, const QString& texto)
{
    std::fputs(texto.toLocal8Bit().constData(), f);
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


}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("QVR"));
    QCoreApplication::setOrganizationName(QStringLiteral("QVR"));
    const QStringList args = QCoreApplication::arguments();
    if (args.contains(QStringLiteral("-h")) || args.contains(QStringLiteral("--help"))) {
        escreve(stdout, QStringLiteral("uso: qvr-migrate [-ip servidor] [-pt porta] [-bd banco] [-ub usuario] [-pw senha]\n"
                                       "Confere a estrutura do banco de dados e, quando desatualizada, atualiza-a.\n"
                                       "As configurações não dadas vêm do BD.ini do programa; a estação vem de ESTACAO."));
        return 0;
    }
    const QString estacao = funcoes::tbGetEnvVar(QStringLiteral("ESTACAO"));
    if (funcoes::NormalizaEstacao(estacao).isEmpty()) {
        escreve(stderr, funcoes::MensagemEstacaoInvalida(estacao));
        return 2;
    }

    TBancoDados banco(args);
    int status = 1;
    banco.Encerrar = [&](int s) { status = s; };
    if (!banco.DataModuleCreate()) return status == 0 ? 1 : status;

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
        if (!v.atrasado) {
            escreve(stdout, QStringLiteral("Estrutura do banco de dados em dia (%1 ms).").arg(relogio.elapsed()));
            return 0;
        }
        escreve(stdout, QStringLiteral("%1 diferença(s) encontrada(s); atualizando a estrutura.").arg(v.diferencas.size()));
        m.Executar();
        escreve(stdout, QStringLiteral("Estrutura atualizada: %1 comando(s) em %2 ms.").arg(m.Comandos()).arg(relogio.elapsed()));
        return 0;
    } catch (const std::exception& e) {
        escreve(stderr, esquema::MensagemErroMigracao(esquema::TextoDoErro(e)));
        return 1;
    }
}
