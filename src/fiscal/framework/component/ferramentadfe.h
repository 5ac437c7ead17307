#pragma once

// What the service commands of the transport programs (qvr-cte, qvr-mdfe) share: the command line
// "-c <configuração.ini> -p <pasta> <comando> ...", the component set from its section of the
// settings file with the company's certificate (the password from a file or a variable, never from
// the settings file itself), every message and document saved into the folder, and a failure printed
// on stderr with the exit status 1 (2: wrong arguments, with the program's usage).
//
// A program declares its section, its password variable, its usage and its commands; the runner
// does the rest.

#include "fiscal/framework/component/dfe.h"
#include "platform/datetime.h"
#include "platform/virautil.h"

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <functional>

namespace ferramentadfe {

// One line on stdout.
void Escrever(const QString &ATexto);
// Writes the bytes to the file; raises the fiscal exception naming it when it cannot.
void Gravar(const QString &ADestino, const QByteArray &AXML);

// The command being run: its words (the command first), the folder, and the settings of its section.
struct Chamada {
    QSettings &Config;
    QString Pasta;
    QStringList Resto;
    QString ArquivoConfig;
    QByteArray VariavelSenha;

    const QString &Comando() const { return Resto[0]; }
    // A path of the settings, relative ones taken from the settings file's folder; empty when unset.
    QString Caminho(const char *AChave) const;
};

struct Programa {
    QString Secao;             // of the settings file: "CTe", "MDFe"
    QByteArray VariavelSenha;  // the certificate's password when no senha_arquivo: "QVR_CTE_SENHA"
    const char *Uso = "";      // printed on stderr for wrong arguments
    std::function<bool(const QStringList &)> ArgumentosValidos;
    // Runs the command; returns the exit status, raises Exception on a failure.
    std::function<int(const Chamada &)> Executar;
};

// The component's settings every command uses: the OpenSSL and libxml2 layers, the certificate and
// its password, the CA bundle, the endpoint table, the schemas, the folder for every file saved, the
// state, environment and time-out of the section.
void Configurar(RIDOzDFe &AComponente, const Chamada &AChamada);

int Executar(const QStringList &AArgs, const Programa &APrograma);

// "cStat - xMotivo" of a status call; 0 when the service answered in operation.
template <class Status>
int StatusServico(Status &AStatus)
{
    const bool ok = AStatus.Executar();
    Escrever(QStringLiteral("%1 - %2").arg(AStatus.cStat).arg(AStatus.xMotivo));
    return ok ? 0 : 1;
}

// The one document of the file, loaded into the list `ALista`; raises `Excecao` ("O arquivo deve
// conter um <sigla>: <arquivo>") when the file holds another count.
template <class Excecao, class Lista>
auto &DocumentoDoArquivo(Lista &ALista, const QString &AArquivo, const QString &ASigla)
{
    ALista.LoadFromFile(AArquivo);
    if (ALista.Count() != 1)
        throw Excecao(QStringLiteral("O arquivo deve conter um %1: %2").arg(ASigla, AArquivo));
    return ALista[0];
}

// The authorisation protocol of the key the query `AConsulta` was set to, from running it; raises
// `Excecao` ("cStat - xMotivo") when the answer brings none.
template <class Excecao, class Consulta>
QString ProtocoloConsultado(Consulta &AConsulta)
{
    AConsulta.Executar();
    if (AConsulta.Protocolo.isEmpty())
        throw Excecao(QStringLiteral("%1 - %2").arg(AConsulta.cStat).arg(AConsulta.XMotivo));
    return AConsulta.Protocolo;
}

// The event the command sends, alone in the emptied list `AEventos`: dated now, sequence 1; the
// caller fills the key, the issuer and what the event says.
template <class Eventos>
auto &EventoUnico(Eventos &AEventos)
{
    AEventos.Clear();
    auto &e = AEventos.New()->InfEvento;
    e.dhEvento = TDateTime::now();
    e.nSeqEvento = 1;
    return e;
}

// Saves the authorised envelope of the document sent as <chave><sufixo> in the folder, closes its
// journal entry once the file is written, and prints the answer.
template <class Componente, class Documento>
int ConcluirEnvio(Componente &AComponente, const Documento &ADoc, const QString &ANProt, const QString &APasta,
                  const QString &ASufixo)
{
    const QString destino = APasta + QLatin1Char('/') + ADoc.NumID() + ASufixo;
    Gravar(destino, ADoc.XMLOriginal());
    AComponente.FecharPendente(ADoc.NumID());
    Escrever(QStringLiteral("%1 - %2\nChave: %3\nProtocolo: %4\nArquivo: %5")
                 .arg(ADoc.cStat())
                 .arg(ADoc.Msg(), ADoc.NumID(), ANProt, destino));
    return 0;
}

// Saves the event's envelope as <Id digits><sufixo> in the folder, closes its journal entry once the
// file is written, and prints the answer.
template <class EnvEvento, class Diario>
int ConcluirEvento(const EnvEvento &AEnv, const QByteArray &AProcEvento, Diario &ADiario, const QString &APasta,
                   const QString &ASufixo)
{
    const QString id = VIRaUtil::OnlyNumber(AEnv.Id);
    const QString destino = APasta + QLatin1Char('/') + id + ASufixo;
    Gravar(destino, AProcEvento);
    ADiario.Fechar(id);
    Escrever(QStringLiteral("%1 - %2\nProtocolo: %3\nArquivo: %4").arg(AEnv.cStat).arg(AEnv.xMotivo, AEnv.nProt, destino));
    return 0;
}

} // namespace ferramentadfe
