/*
 * Gives a test a simulated SAT device and a component wired to it. The two sides meet in a state
 * folder, named by an environment variable, through small files: the device state, the knobs, the
 * call log and a release marker. The constructor prepares folder and variables, so it comes before
 * componente(), which loads the chosen library variant; afterwards the test sets knobs and reads
 * state and calls back from disk.
 */
#include "sat_simulador.h"

#include "sat_apoio.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace satteste {

QString Simulador(const char *variante)
{
    return qEnvironmentVariable("QVR_BINARY_DIR") + QStringLiteral("/satsim/libsatsim_") + QString::fromLatin1(variante) +
           QStringLiteral(".so");
}

AmbienteSimulador::AmbienteSimulador()
{
    // The folder must exist before the state file is written below, since QFile does not create
    // directories.
    QDir().mkpath(estadoDir());
    qputenv("QVR_SATSIM_DIR", QFile::encodeName(estadoDir()));
    // each environment is a station of its own with a device of its own
    FDadosAnteriores = qgetenv("QVR_DATA_DIR");
    qputenv("QVR_DATA_DIR", QFile::encodeName(estacaoDir()));
    // the device is activated with this test's code
    QJsonObject e;
    // The state file holds the SHA-256 of the activation code as hex text, not the code itself.
    e[QStringLiteral("codigoHash")] =
        QString::fromLatin1(QCryptographicHash::hash(kCodigoAtivacao, QCryptographicHash::Sha256).toHex());
    e[QStringLiteral("serie")] = 900004019;
    e[QStringLiteral("ultimoNCFe")] = 0;
    e[QStringLiteral("errosCodigo")] = 0;
    QFile f(estadoDir() + QStringLiteral("/estado.json"));
    f.open(QIODevice::WriteOnly);
    f.write(QJsonDocument(e).toJson());
}

AmbienteSimulador::~AmbienteSimulador()
{
    // The marker is created first, so anything waiting for it can go on before the environment is
    // torn down.
    liberar();
    qputenv("QVR_DATA_DIR", FDadosAnteriores);
}

// Replaces the whole file, so knobs from an earlier call do not carry over, and removes the
// release marker left by a previous liberar().
void AmbienteSimulador::knobs(const QJsonObject &k)
{
    QFile f(estadoDir() + QStringLiteral("/knobs.json"));
    f.open(QIODevice::WriteOnly);
    f.write(QJsonDocument(k).toJson());
    QFile::remove(estadoDir() + QStringLiteral("/liberar"));
}

// Reads the file anew on each call; an absent or empty file gives an empty object.
QJsonObject AmbienteSimulador::estado() const
{
    QFile f(estadoDir() + QStringLiteral("/estado.json"));
    f.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(f.readAll()).object();
}

QStringList AmbienteSimulador::chamadas() const
{
    QFile f(estadoDir() + QStringLiteral("/chamadas.log"));
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Counts exact matches of the text before the first semicolon, so a line "A;1;2" counts for "A"
// only.
int AmbienteSimulador::contar(const QString &funcao) const
{
    int n = 0;
    for (const QString &l : chamadas())
        if (l.section(QLatin1Char(';'), 0, 0) == funcao)
            ++n;
    return n;
}

// Opening for writing creates an empty file; its presence is the whole signal.
void AmbienteSimulador::liberar()
{
    QFile f(estadoDir() + QStringLiteral("/liberar"));
    f.open(QIODevice::WriteOnly);
}

std::unique_ptr<RIDOzSAT> AmbienteSimulador::componente(const char *variante)
{
    auto s = std::make_unique<RIDOzSAT>();
    s->SetModelo(satDinamico_cdecl);
    s->SetNomeDLL(Simulador(variante));
    s->ArqLOG = dir() + QStringLiteral("/sat.log");
    RIDOzSATConfigArquivos &a = s->ConfigArquivos();
    a.SetPastaEnvio(dir() + QStringLiteral("/Enviado"));
    a.SetPastaCFeVenda(dir() + QStringLiteral("/Vendas"));
    a.SetPastaCFeCancelamento(dir() + QStringLiteral("/Cancelamentos"));
    a.SalvarCFe = a.SalvarCFeCanc = a.SalvarEnvio = true;
    a.SepararPorAno = true;
    a.SetSepararPorMes(true);
    // Reads the member at each request, so a later change of codigo takes effect. It captures
    // this, so the environment must outlive the component.
    s->OnGetcodigoDeAtivacao = [this] { return codigo; };
    s->OnGetsignAC = [] { return QByteArrayLiteral("SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT"); };
    RIDOzSATConfig &c = s->Config();
    c.ide_CNPJ = kCnpjSoftwareHouse;
    c.emit_CNPJ = kCnpjEmitente;
    c.emit_IE = QStringLiteral("111111111111");
    c.ide_numeroCaixa = 1;
    // Comes last, once the model, library, folders and callbacks are in place.
    s->Inicializar();
    return s;
}

} // namespace satteste
