<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar_EG">
<context>
    <name>AboutSection</name>
    <message>
        <source>Fast, offline LAN file sharing for Android &amp; Windows. No internet. No cloud. No accounts.</source>
        <translation>مشاركة ملفات سريعة دون إنترنت عبر الشبكة المحلية لأندرويد وويندوز. لا إنترنت. لا سحابة. لا حسابات.</translation>
    </message>
    <message>
        <source>TCP + UDP</source>
        <translation>TCP + UDP</translation>
    </message>
    <message>
        <source>LAN Only</source>
        <translation>الشبكة المحلية فقط</translation>
    </message>
    <message>
        <source>Zero Cache</source>
        <translation>بلا تخزين مؤقت</translation>
    </message>
    <message>
        <source>Download for Windows and others</source>
        <translation>التنزيل لويندوز وغيره</translation>
    </message>
    <message>
        <source>Visit</source>
        <translation>زيارة</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>الموقع</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>سياسة الخصوصية</translation>
    </message>
</context>
<context>
    <name>AcceptDialog</name>
    <message>
        <source>From</source>
        <translation>من</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>المجموع</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>الملفات</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>رفض</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>قبول</translation>
    </message>
    <message>
        <source>Always accept from this device</source>
        <translation>القبول دائمًا من هذا الجهاز</translation>
    </message>
    <message>
        <source>Requests from %1 will be accepted automatically</source>
        <translation>ستُقبل الطلبات من %1 تلقائيًا</translation>
    </message>
    <message>
        <source>Block this device</source>
        <translation>حظر هذا الجهاز</translation>
    </message>
    <message>
        <source>%1 is blocked</source>
        <translation>%1 محظور</translation>
    </message>
</context>
<context>
    <name>AddressDialog</name>
    <message>
        <source>Send to address</source>
        <translation>الإرسال إلى عنوان</translation>
    </message>
    <message>
        <source>For a device on your network that is not listed: its IPv4 address, and a port if it uses another one.</source>
        <translation>لجهاز على شبكتك غير مُدرج: عنوان IPv4 الخاص به، ومنفذ إن كان يستخدم منفذًا آخر.</translation>
    </message>
    <message>
        <source>For example %1</source>
        <translation>مثلًا %1</translation>
    </message>
    <message>
        <source>Device address</source>
        <translation>عنوان الجهاز</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>إرسال</translation>
    </message>
</context>
<context>
    <name>BottomPillBar</name>
    <message>
        <source>Home tabs</source>
        <translation>علامات التبويب الرئيسية</translation>
    </message>
    <message>
        <source>Receive</source>
        <translation>استقبال</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>إرسال</translation>
    </message>
</context>
<context>
    <name>CancelButton</name>
    <message>
        <source>Cancelling…</source>
        <translation>جارٍ الإلغاء…</translation>
    </message>
    <message>
        <source>Cancel Transfer</source>
        <translation>إلغاء النقل</translation>
    </message>
</context>
<context>
    <name>Cli</name>
    <message>
        <source>Usage: wendrift-cli [--config-dir DIR] [--name NAME] [--port PORT] COMMAND ...

Sends and receives files between devices on the local network.

Commands:
  devices   list the devices heard on the network, or set what receiving does
            with one device&apos;s requests
  receive   wait for transfers and save the files
  send      send files and folders to a device
  history   print the stored transfer history
  doctor    tell why devices may not see each other

Options:
  --config-dir DIR  preference folder with the device&apos;s identity, name, save folder
                    and history (default: the app&apos;s own, %1)
  --name NAME       device name for this run only (not stored)
  --port PORT       transfer port to announce and listen on (receive; default 45679),
                    or to check (doctor)
  -h, --help        this help; &apos;wendrift-cli COMMAND --help&apos; for a command&apos;s

The options above may stand before or after any command; a command ignores
those it has no use for (--port is for receive and doctor, --name not for
history).
Results go to standard output, errors to standard error.

Exit codes: 0 done, 1 failed, declined or cancelled (doctor: a problem found),
2 bad usage, 3 target device not found.
</source>
        <translation>الاستخدام: wendrift-cli [--config-dir مجلد] [--name اسم] [--port منفذ] أمر ...

يرسل الملفات ويستقبلها بين الأجهزة على الشبكة المحلية.

الأوامر:
  devices   عرض الأجهزة المسموعة على الشبكة، أو تحديد ما يفعله الاستقبال
            بطلبات جهاز ما
  receive   انتظار عمليات النقل وحفظ الملفات
  send      إرسال ملفات ومجلدات إلى جهاز
  history   طباعة سجل عمليات النقل المحفوظ
  doctor    معرفة سبب عدم رؤية الأجهزة بعضها بعضًا

الخيارات:
  --config-dir مجلد  مجلد الإعدادات الذي فيه معرّف الجهاز واسمه ومجلد الحفظ
                     والسجل (الافتراضي: مجلد التطبيق، %1)
  --name اسم         اسم الجهاز لهذا التشغيل فقط (لا يُحفظ)
  --port منفذ        منفذ النقل الذي يُعلن عنه ويُستمع عليه (receive؛ الافتراضي
                     45679)، أو الذي يُفحص (doctor)
  -h, --help         هذه المساعدة؛ &apos;wendrift-cli أمر --help&apos; لمساعدة أمر

يمكن أن تأتي الخيارات أعلاه قبل أي أمر أو بعده؛ ويتجاهل الأمر ما لا يحتاج إليه
منها (--port للأمرين receive و doctor، و --name ليس للأمر history).
تذهب النتائج إلى المخرج القياسي، والأخطاء إلى مخرج الأخطاء القياسي.

رموز الخروج: 0 تم، 1 فشل أو رُفض أو أُلغي (doctor: وُجدت مشكلة)،
2 استخدام خاطئ، 3 لم يُعثر على الجهاز المقصود.
</translation>
    </message>
    <message>
        <source>Usage: wendrift-cli [global options] devices [--wait SECONDS] [--json]
       wendrift-cli [global options] devices (--trust | --block | --ask | --forget) ID

Listens for the devices on the local network and prints every one heard: name,
device code, address:port, platform and whether it is receiving.

  --wait SECONDS  how long to listen (default 5)
  --json          one JSON object per device and line, with its id

Or sets what receiving does with requests from the device of that id (as --json
prints it), for the app and every receive that shares the preference folder:
  --trust ID      accept automatically, up to the size set in the app (default
                  1 GB) and while the files fit
  --block ID      decline at once, without asking
  --ask ID        ask, as for any other device
  --forget ID     forget the device and its policy
Anyone on the network can copy a device&apos;s id: trust is a convenience, not a
safeguard.
</source>
        <translation>الاستخدام: wendrift-cli [خيارات عامة] devices [--wait ثوانٍ] [--json]
           wendrift-cli [خيارات عامة] devices (--trust | --block | --ask | --forget) معرّف

يستمع إلى الأجهزة على الشبكة المحلية ويطبع كل جهاز سُمع: الاسم، ورمز الجهاز،
والعنوان:المنفذ، والمنصة، وهل هو في وضع الاستقبال.

  --wait ثوانٍ     مدة الاستماع (الافتراضي 5)
  --json           كائن JSON واحد لكل جهاز في كل سطر، مع معرّفه

أو يحدد ما يفعله الاستقبال بطلبات الجهاز صاحب هذا المعرّف (كما يطبعه --json)،
للتطبيق ولكل receive يشارك مجلد الإعدادات نفسه:
  --trust معرّف    القبول تلقائيًا، حتى الحجم المحدد في التطبيق (الافتراضي
                   1 GB) وما دامت الملفات تتسع
  --block معرّف    الرفض فورًا، دون سؤال
  --ask معرّف      السؤال، كما مع أي جهاز آخر
  --forget معرّف   نسيان الجهاز وقاعدته
يمكن لأي أحد على الشبكة نسخ معرّف جهاز: الثقة وسيلة راحة، لا وسيلة حماية.
</translation>
    </message>
    <message>
        <source>Usage: wendrift-cli [global options] receive [--into DIR]
                    [--accept-all | --decline-all | --ask]
                    [--accept-from DEVICE]... [--once]

Shows this device as receiving and answers transfer requests. Files are saved into
the save folder. Ctrl-C cancels a running transfer, removes its partial files and
stops.

  --into DIR      save into DIR for this run only (not stored)
  --ask           show each request and ask y/N on standard input (the default on
                  a terminal; without one, requests are declined)
  --accept-all    accept every request without asking
  --decline-all   decline every request
  --accept-from DEVICE
                  accept the requests of this device without asking: a name
                  (any case), a device code such as #472, or a device id;
                  may be given more than once
  --once          stop after the first request: exit 0 when every file arrived,
                  1 otherwise

Without --accept-all or --decline-all, the policies stored for devices apply
(see &apos;wendrift-cli devices --help&apos;): a trusted device&apos;s request is accepted, and
any other is asked about. A blocked device&apos;s request is always declined.
</source>
        <translation>الاستخدام: wendrift-cli [خيارات عامة] receive [--into مجلد]
                     [--accept-all | --decline-all | --ask]
                     [--accept-from جهاز]... [--once]

يُظهر هذا الجهاز في وضع الاستقبال ويجيب عن طلبات النقل. تُحفظ الملفات في مجلد
الحفظ. يلغي Ctrl-C النقل الجاري ويحذف ملفاته الناقصة ثم يتوقف.

  --into مجلد     الحفظ في هذا المجلد لهذا التشغيل فقط (لا يُحفظ)
  --ask           عرض كل طلب والسؤال y/N على المدخل القياسي (الافتراضي في
                  الطرفية؛ ومن دونها تُرفض الطلبات)
  --accept-all    قبول كل طلب دون سؤال
  --decline-all   رفض كل طلب
  --accept-from جهاز
                  قبول طلبات هذا الجهاز دون سؤال: اسم (بأي حالة أحرف)، أو رمز
                  جهاز مثل #472، أو معرّف جهاز؛ يمكن تكراره
  --once          التوقف بعد أول طلب: الخروج بـ 0 إذا وصل كل ملف، و 1 خلاف ذلك

من دون --accept-all أو --decline-all تُطبق القواعد المحفوظة للأجهزة
(انظر &apos;wendrift-cli devices --help&apos;): يُقبل طلب الجهاز الموثوق، ويُسأل عن
غيره. ويُرفض طلب الجهاز المحظور دائمًا.
</translation>
    </message>
    <message>
        <source>Usage: wendrift-cli [global options] send PATH... --to TARGET [--to TARGET]...
                    [--wait SECONDS]

Sends files and folders (every regular file inside, links not followed) to a
device in receiving mode, or to several at once: every device is found first, then
each gets its own send, and each line about one of them starts with its [name].
Ctrl-C cancels every send.

  --to TARGET     a device name, a device code such as #472, or an address such as
                  192.168.1.20 or 192.168.1.20:45679 (no discovery needed then);
                  repeat it to send to several devices
  --wait SECONDS  how long to wait for each device to show up receiving (default 10)

Exit codes: 0 every file arrived at every device; 1 a send failed, was declined or
cancelled (the others still ran to their end); 2 bad usage, a device named twice or
nothing to send; 3 a target not found (nothing was sent).
</source>
        <translation>الاستخدام: wendrift-cli [خيارات عامة] send مسار... --to هدف [--to هدف]...
                     [--wait ثوانٍ]

يرسل ملفات ومجلدات (كل ملف عادي داخلها، دون تتبع الروابط) إلى جهاز في وضع
الاستقبال، أو إلى عدة أجهزة معًا: يُعثر على كل الأجهزة أولًا، ثم يحصل كل منها على
إرسال خاص به، ويبدأ كل سطر عن أحدها باسمه بين [ ]. يلغي Ctrl-C كل إرسال.

  --to هدف        اسم جهاز، أو رمز جهاز مثل #472، أو عنوان مثل 192.168.1.20
                  أو 192.168.1.20:45679 (عندها لا حاجة إلى البحث)؛
                  كرّره للإرسال إلى عدة أجهزة
  --wait ثوانٍ    مدة انتظار ظهور كل جهاز في وضع الاستقبال (الافتراضي 10)

رموز الخروج: 0 وصل كل ملف إلى كل جهاز؛ 1 فشل إرسال أو رُفض أو أُلغي (وأكملت
البقية حتى النهاية)؛ 2 استخدام خاطئ، أو جهاز ذُكر مرتين، أو لا شيء للإرسال؛
3 لم يُعثر على هدف (لم يُرسل شيء).
</translation>
    </message>
    <message>
        <source>Usage: wendrift-cli [global options] doctor [ADDRESS] [--wait SECONDS]

Looks for devices for a while, then tells in one line each: the networks used
and those left out, whether both ports are open, whether this device&apos;s own
beacon comes back on each network, the devices heard and where, and whether a
firewall lets the ports in. Given an IPv4 ADDRESS, also whether a Wendrift
answers there. Lines start with ok, PROBLEM or note.

  --wait SECONDS  how long to listen (default 3)

Exit codes: 0 no problem found; 1 a problem found; 2 bad usage.
</source>
        <translation>الاستخدام: wendrift-cli [خيارات عامة] doctor [عنوان] [--wait ثوانٍ]

يبحث عن الأجهزة مدة من الزمن، ثم يخبر في سطر لكل أمر: الشبكات المستخدمة والمستبعدة،
وهل المنفذان مفتوحان، وهل تعود إشارة هذا الجهاز على كل شبكة، والأجهزة التي سُمعت
وأين، وهل يسمح جدار حماية بمرور المنفذين. ومع عنوان IPv4 يخبر أيضًا هل يجيب
Wendrift هناك. تبدأ الأسطر بـ سليم أو مشكلة أو ملاحظة.

  --wait ثوانٍ    مدة الاستماع (الافتراضي 3)

رموز الخروج: 0 لم تُوجد مشكلة؛ 1 وُجدت مشكلة؛ 2 استخدام خاطئ.
</translation>
    </message>
    <message>
        <source>Usage: wendrift-cli [global options] history [--json]

Prints the stored transfer history, newest first.

  --json          one record per line, as stored
</source>
        <translation>الاستخدام: wendrift-cli [خيارات عامة] history [--json]

يطبع سجل عمليات النقل المحفوظ، الأحدث أولًا.

  --json          سجل واحد في كل سطر، كما هو محفوظ
</translation>
    </message>
    <message>
        <source>--config-dir needs a folder</source>
        <translation>يحتاج --config-dir إلى مجلد</translation>
    </message>
    <message>
        <source>--name needs a name of 1 to %1 characters</source>
        <translation>يحتاج --name إلى اسم من 1 إلى %1 حرفًا</translation>
    </message>
    <message>
        <source>--port needs a port number from 0 to 65535, not &apos;%1&apos;</source>
        <translation>يحتاج --port إلى رقم منفذ من 0 إلى 65535، لا &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--wait needs a number of seconds from 0 to %1, not &apos;%2&apos;</source>
        <translation>يحتاج --wait إلى عدد ثوانٍ من 0 إلى %1، لا &apos;%2&apos;</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>وسيط غير متوقع &apos;%1&apos;</translation>
    </message>
    <message>
        <source>give one of --trust, --block, --ask and --forget, once</source>
        <translation>أعطِ واحدًا من --trust و --block و --ask و --forget، مرة واحدة</translation>
    </message>
    <message>
        <source>--%1 needs a device id, as &apos;devices --json&apos; prints it</source>
        <translation>يحتاج --%1 إلى معرّف جهاز، كما يطبعه &apos;devices --json&apos;</translation>
    </message>
    <message>
        <source>--into needs a folder</source>
        <translation>يحتاج --into إلى مجلد</translation>
    </message>
    <message>
        <source>choose one of --ask, --accept-all and --decline-all</source>
        <translation>اختر واحدًا من --ask و --accept-all و --decline-all</translation>
    </message>
    <message>
        <source>--accept-from needs a device name, a code such as #472 or an id</source>
        <translation>يحتاج --accept-from إلى اسم جهاز، أو رمز مثل #472، أو معرّف</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a device code: codes are # and three digits, #100 to #999</source>
        <translation>&apos;%1&apos; ليس رمز جهاز: الرموز هي # وثلاثة أرقام، من #100 إلى #999</translation>
    </message>
    <message>
        <source>send needs at least one file or folder</source>
        <translation>يحتاج send إلى ملف أو مجلد واحد على الأقل</translation>
    </message>
    <message>
        <source>send needs --to TARGET: a device name, a code such as #472 or an address</source>
        <translation>يحتاج send إلى --to هدف: اسم جهاز، أو رمز مثل #472، أو عنوان</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no IPv4 address such as 192.168.1.20</source>
        <translation>&apos;%1&apos; ليس عنوان IPv4 مثل 192.168.1.20</translation>
    </message>
    <message>
        <source>a command is missing: devices, receive, send, history or doctor</source>
        <translation>ينقص أمر: devices أو receive أو send أو history أو doctor</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;: use devices, receive, send, history or doctor</source>
        <translation>أمر غير معروف &apos;%1&apos;: استخدم devices أو receive أو send أو history أو doctor</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>CODE</source>
        <translation>الرمز</translation>
    </message>
    <message>
        <source>ADDRESS</source>
        <translation>العنوان</translation>
    </message>
    <message>
        <source>PLATFORM</source>
        <translation>المنصة</translation>
    </message>
    <message>
        <source>RECEIVING</source>
        <translation>يستقبل</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>نعم</translation>
    </message>
    <message>
        <source>no</source>
        <translation>لا</translation>
    </message>
    <message>
        <source>wendrift-cli: no device %1 is kept</source>
        <translation>wendrift-cli: لا يوجد جهاز محفوظ باسم %1</translation>
    </message>
    <message>
        <source>Forgot %1.</source>
        <translation>نُسي %1.</translation>
    </message>
    <message>
        <source>Requests from %1 are accepted automatically, up to %2.</source>
        <translation>تُقبل الطلبات من %1 تلقائيًا، حتى %2.</translation>
    </message>
    <message>
        <source>Requests from %1 are declined.</source>
        <translation>تُرفض الطلبات من %1.</translation>
    </message>
    <message>
        <source>Requests from %1 are asked about.</source>
        <translation>يُسأل عن الطلبات من %1.</translation>
    </message>
    <message>
        <source>wendrift-cli: no usable network: discovery needs an interface with a LAN address</source>
        <translation>wendrift-cli: لا توجد شبكة صالحة: يحتاج البحث إلى واجهة لها عنوان في الشبكة المحلية</translation>
    </message>
    <message>
        <source>No devices found.</source>
        <translation>لم يُعثر على أجهزة.</translation>
    </message>
    <message>
        <source>ok: %1</source>
        <translation>سليم: %1</translation>
    </message>
    <message>
        <source>PROBLEM: %1</source>
        <translation>مشكلة: %1</translation>
    </message>
    <message>
        <source>note: %1</source>
        <translation>ملاحظة: %1</translation>
    </message>
    <message>
        <source>no such file or folder: %1</source>
        <translation>لا يوجد ملف أو مجلد كهذا: %1</translation>
    </message>
    <message>
        <source>in folder %1, %2; sending the rest</source>
        <translation>في المجلد %1: %2؛ سيُرسل الباقي</translation>
    </message>
    <message>
        <source>folder %1 holds no files</source>
        <translation>المجلد %1 لا يحوي ملفات</translation>
    </message>
    <message>
        <source>cannot read %1</source>
        <translation>تتعذر قراءة %1</translation>
    </message>
    <message>
        <source>not a regular file or folder: %1</source>
        <translation>ليس ملفًا عاديًا ولا مجلدًا: %1</translation>
    </message>
    <message>
        <source>sent</source>
        <translation>أُرسل</translation>
    </message>
    <message>
        <source>received</source>
        <translation>استُقبل</translation>
    </message>
    <message>
        <source>pending</source>
        <extracomment>A history line&apos;s status column. The English words are the status&apos;s own names.</extracomment>
        <translation>معلّق</translation>
    </message>
    <message>
        <source>inProgress</source>
        <translation>جارٍ</translation>
    </message>
    <message>
        <source>completed</source>
        <translation>مكتمل</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>فشل</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>أُلغي</translation>
    </message>
    <message>
        <source>to %1</source>
        <translation>إلى %1</translation>
    </message>
    <message>
        <source>from %1</source>
        <translation>من %1</translation>
    </message>
    <message numerus="yes">
        <source>wendrift-cli: skipped %n entry(s) in the history that could not be read</source>
        <translation>
            <numerusform>wendrift-cli: لم يُتخطَّ أي سجل في السجل</numerusform>
            <numerusform>wendrift-cli: تُخطي سجل واحد في السجل تعذرت قراءته</numerusform>
            <numerusform>wendrift-cli: تُخطي سجلان في السجل تعذرت قراءتهما</numerusform>
            <numerusform>wendrift-cli: تُخطيت %Ln سجلات في السجل تعذرت قراءتها</numerusform>
            <numerusform>wendrift-cli: تُخطي %Ln سجلًا في السجل تعذرت قراءتها</numerusform>
            <numerusform>wendrift-cli: تُخطي %Ln سجل في السجل تعذرت قراءتها</numerusform>
        </translation>
    </message>
    <message>
        <source>No transfers yet.</source>
        <translation>لا توجد عمليات نقل بعد.</translation>
    </message>
    <message>
        <source>cannot create the folder %1</source>
        <translation>يتعذر إنشاء المجلد %1</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 ليس مجلدًا</translation>
    </message>
    <message>
        <source>cannot write into the folder %1</source>
        <translation>تتعذر الكتابة في المجلد %1</translation>
    </message>
    <message>
        <source>the config folder %1 is not a folder</source>
        <translation>مجلد الإعدادات %1 ليس مجلدًا</translation>
    </message>
    <message>
        <source>cannot store the device identity: %1</source>
        <translation>يتعذر حفظ هوية الجهاز: %1</translation>
    </message>
    <message>
        <source>cannot listen for transfers on TCP port %1: %2</source>
        <translation>يتعذر الاستماع لعمليات النقل على منفذ TCP %1: %2</translation>
    </message>
    <message>
        <source>cannot start discovery on UDP port %1: %2</source>
        <translation>يتعذر بدء البحث على منفذ UDP %1: %2</translation>
    </message>
    <message>
        <source>Try &apos;wendrift-cli %1--help&apos;.</source>
        <translation>جرّب &apos;wendrift-cli %1--help&apos;.</translation>
    </message>
    <message>
        <source>wendrift-cli: interrupted again, leaving at once</source>
        <translation>wendrift-cli: قوطع مجددًا، يُغلق فورًا</translation>
    </message>
    <message>
        <source>Waiting for the receiver to accept…</source>
        <translation>بانتظار قبول المستقبِل…</translation>
    </message>
    <message>
        <source>%1  %2  ETA %3</source>
        <extracomment>The progress line&apos;s figures: percent, speed, time left.</extracomment>
        <translation>%1  %2  المتبقي %3</translation>
    </message>
    <message>
        <source>file %1/%2</source>
        <translation>ملف %1/%2</translation>
    </message>
    <message>
        <source>%1, %2 of %3 (%4)</source>
        <extracomment>The progress line&apos;s whole transfer: &quot;file 1/4, 77.16 MB of 405.79 MB (19%)&quot;.</extracomment>
        <translation>%1، %2 من %3 (%4)</translation>
    </message>
    <message numerus="yes">
        <source>Sent %n file(s) (%1) to %2.</source>
        <translation>
            <numerusform>لم يُرسل أي ملف (%1) إلى %2.</numerusform>
            <numerusform>أُرسل ملف واحد (%1) إلى %2.</numerusform>
            <numerusform>أُرسل ملفان (%1) إلى %2.</numerusform>
            <numerusform>أُرسلت %Ln ملفات (%1) إلى %2.</numerusform>
            <numerusform>أُرسل %Ln ملفًا (%1) إلى %2.</numerusform>
            <numerusform>أُرسل %Ln ملف (%1) إلى %2.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Received %n file(s) (%1) from %2.</source>
        <translation>
            <numerusform>لم يُستقبل أي ملف (%1) من %2.</numerusform>
            <numerusform>استُقبل ملف واحد (%1) من %2.</numerusform>
            <numerusform>استُقبل ملفان (%1) من %2.</numerusform>
            <numerusform>استُقبلت %Ln ملفات (%1) من %2.</numerusform>
            <numerusform>استُقبل %Ln ملفًا (%1) من %2.</numerusform>
            <numerusform>استُقبل %Ln ملف (%1) من %2.</numerusform>
        </translation>
    </message>
    <message>
        <source>Send cancelled.</source>
        <translation>أُلغي الإرسال.</translation>
    </message>
    <message>
        <source>Receive cancelled.</source>
        <translation>أُلغي الاستقبال.</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n arrived.</source>
        <translation>
            <numerusform>وصل %L1 من %Ln.</numerusform>
            <numerusform>وصل %L1 من ملف واحد.</numerusform>
            <numerusform>وصل %L1 من ملفين.</numerusform>
            <numerusform>وصل %L1 من %Ln ملفات.</numerusform>
            <numerusform>وصل %L1 من %Ln ملفًا.</numerusform>
            <numerusform>وصل %L1 من %Ln ملف.</numerusform>
        </translation>
    </message>
    <message>
        <source>Incoming File</source>
        <translation>ملف وارد</translation>
    </message>
    <message numerus="yes">
        <source>Incoming Files (%n)</source>
        <translation>
            <numerusform>ملفات واردة (%Ln)</numerusform>
            <numerusform>ملفات واردة (%Ln)</numerusform>
            <numerusform>ملفات واردة (%Ln)</numerusform>
            <numerusform>ملفات واردة (%Ln)</numerusform>
            <numerusform>ملفات واردة (%Ln)</numerusform>
            <numerusform>ملفات واردة (%Ln)</numerusform>
        </translation>
    </message>
    <message>
        <source>  From: %1</source>
        <translation>  من: %1</translation>
    </message>
    <message numerus="yes">
        <source>  Total: %n file(s)  ·  %1</source>
        <translation>
            <numerusform>  المجموع: لا ملفات  ·  %1</numerusform>
            <numerusform>  المجموع: ملف واحد  ·  %1</numerusform>
            <numerusform>  المجموع: ملفان  ·  %1</numerusform>
            <numerusform>  المجموع: %Ln ملفات  ·  %1</numerusform>
            <numerusform>  المجموع: %Ln ملفًا  ·  %1</numerusform>
            <numerusform>  المجموع: %Ln ملف  ·  %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>    … and %n more file(s)</source>
        <translation>
            <numerusform>    … ولا ملفات أخرى</numerusform>
            <numerusform>    … وملف آخر</numerusform>
            <numerusform>    … وملفان آخران</numerusform>
            <numerusform>    … و%Ln ملفات أخرى</numerusform>
            <numerusform>    … و%Ln ملفًا آخر</numerusform>
            <numerusform>    … و%Ln ملف آخر</numerusform>
        </translation>
    </message>
    <message>
        <source>Do you want to receive this file?</source>
        <translation>هل تريد استقبال هذا الملف؟</translation>
    </message>
    <message>
        <source>Do you want to receive these files?</source>
        <translation>هل تريد استقبال هذه الملفات؟</translation>
    </message>
    <message>
        <source>y</source>
        <extracomment>The short and the long &quot;yes&quot; to the question &quot;[y/N]&quot;, as the user types them.</extracomment>
        <translation>ن</translation>
    </message>
    <message>
        <source>Receiving as %1 (%2) on %3:%4, saving into %5. Ctrl-C stops.</source>
        <translation>يستقبل باسم %1 (%2) على %3:%4، ويحفظ في %5. يوقفه Ctrl-C.</translation>
    </message>
    <message>
        <source>wendrift-cli: no usable network: other devices cannot discover this one, only send to its address</source>
        <translation>wendrift-cli: لا توجد شبكة صالحة: لا تستطيع الأجهزة الأخرى اكتشاف هذا الجهاز، بل الإرسال إلى عنوانه فقط</translation>
    </message>
    <message>
        <source>wendrift-cli: no terminal to ask on, so requests of devices that are not trusted will be declined; use --accept-all, --decline-all, --accept-from or --ask</source>
        <translation>wendrift-cli: لا توجد طرفية للسؤال، لذا ستُرفض طلبات الأجهزة غير الموثوقة؛ استخدم --accept-all أو --decline-all أو --accept-from أو --ask</translation>
    </message>
    <message>
        <source>Declined a request from %1: another request is under way.</source>
        <translation>رُفض طلب من %1: يجري طلب آخر.</translation>
    </message>
    <message>
        <source>The sender left before an answer.</source>
        <translation>غادر المرسِل قبل الإجابة.</translation>
    </message>
    <message>
        <source>Accepted automatically: the device is trusted.</source>
        <translation>قُبل تلقائيًا: الجهاز موثوق.</translation>
    </message>
    <message>
        <source>No terminal to ask on.</source>
        <translation>لا توجد طرفية للسؤال.</translation>
    </message>
    <message>
        <source>%1 [y/N] </source>
        <extracomment>%1 is the question; y and N are the answers &quot;yes&quot; and &quot;no&quot; in the language.</extracomment>
        <translation>%1 [y/N] </translation>
    </message>
    <message>
        <source>Accepted.</source>
        <translation>قُبل.</translation>
    </message>
    <message>
        <source>Declined.</source>
        <translation>رُفض.</translation>
    </message>
    <message>
        <source>Standard input is closed, so there is no answer.</source>
        <translation>المدخل القياسي مغلق، لذا لا توجد إجابة.</translation>
    </message>
    <message>
        <source>Cancelling…</source>
        <translation>جارٍ الإلغاء…</translation>
    </message>
    <message>
        <source>wendrift-cli: no usable network to find %1 on; an address such as 192.168.1.20 needs no discovery</source>
        <translation>wendrift-cli: لا توجد شبكة صالحة للعثور على %1؛ العنوان مثل 192.168.1.20 لا يحتاج إلى بحث</translation>
    </message>
    <message>
        <source>Looking for %1…</source>
        <translation>جارٍ البحث عن %1…</translation>
    </message>
    <message>
        <source>%1 names several devices: %2; give the address instead</source>
        <translation>%1 يطابق عدة أجهزة: %2؛ أعطِ العنوان بدلًا منه</translation>
    </message>
    <message>
        <source>%1 is not in receiving mode</source>
        <translation>%1 ليس في وضع الاستقبال</translation>
    </message>
    <message>
        <source>no device %1 found on the network</source>
        <translation>لم يُعثر على جهاز %1 في الشبكة</translation>
    </message>
    <message>
        <source>%1 is named more than once</source>
        <translation>%1 مذكور أكثر من مرة</translation>
    </message>
    <message numerus="yes">
        <source>Sending %n file(s) (%1) to %2</source>
        <translation>
            <numerusform>إرسال لا ملفات (%1) إلى %2</numerusform>
            <numerusform>إرسال ملف واحد (%1) إلى %2</numerusform>
            <numerusform>إرسال ملفين (%1) إلى %2</numerusform>
            <numerusform>إرسال %Ln ملفات (%1) إلى %2</numerusform>
            <numerusform>إرسال %Ln ملفًا (%1) إلى %2</numerusform>
            <numerusform>إرسال %Ln ملف (%1) إلى %2</numerusform>
        </translation>
    </message>
    <message>
        <source>--to needs a device name, a code such as #472 or an address</source>
        <translation>يحتاج --to إلى اسم جهاز، أو رمز مثل #472، أو عنوان</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not an IPv4 address</source>
        <translation>&apos;%1&apos; ليس عنوان IPv4</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a port: use 1 to 65535</source>
        <translation>&apos;%1&apos; ليس منفذًا: استخدم من 1 إلى 65535</translation>
    </message>
</context>
<context>
    <name>DeviceCheck</name>
    <message>
        <source>Checking…</source>
        <translation>جارٍ الفحص…</translation>
    </message>
    <message>
        <source>Check this device</source>
        <translation>فحص هذا الجهاز</translation>
    </message>
    <message>
        <source>%1 (%2) by unicast</source>
        <translation>%1 (%2) عبر البث الأحادي</translation>
    </message>
    <message>
        <source>%1 (%2) on %3</source>
        <translation>%1 (%2) على %3</translation>
    </message>
    <message>
        <source>Looks for devices on %1 as %2 (network %3).</source>
        <translation>يبحث عن الأجهزة على %1 بالعنوان %2 (الشبكة %3).</translation>
    </message>
    <message>
        <source>Leaves out %1 (%2): %3.</source>
        <translation>يستبعد %1 (%2): %3.</translation>
    </message>
    <message>
        <source>No network to look for devices on: connect this device to a Wi-Fi or wired network.</source>
        <translation>لا توجد شبكة للبحث فيها عن الأجهزة: صِل هذا الجهاز بشبكة Wi-Fi أو شبكة سلكية.</translation>
    </message>
    <message>
        <source>Listens for other devices on UDP port %1.</source>
        <translation>يستمع إلى الأجهزة الأخرى على منفذ UDP %1.</translation>
    </message>
    <message>
        <source>UDP port %1 could not be opened, so no other device can be heard.</source>
        <translation>تعذر فتح منفذ UDP %1، لذا لا يمكن سماع أي جهاز آخر.</translation>
    </message>
    <message>
        <source>TCP port %1 is open for incoming files.</source>
        <translation>منفذ TCP %1 مفتوح للملفات الواردة.</translation>
    </message>
    <message>
        <source>Nothing listens on TCP port %1: files arrive only while Wendrift is open or wendrift-cli receive runs.</source>
        <translation>لا شيء يستمع على منفذ TCP %1: تصل الملفات فقط ما دام Wendrift مفتوحًا أو wendrift-cli receive يعمل.</translation>
    </message>
    <message>
        <source>This device&apos;s own beacon comes back on %1.</source>
        <translation>تعود إشارة هذا الجهاز نفسه على %1.</translation>
    </message>
    <message>
        <source>This device&apos;s own beacon did not come back on %1: something here drops broadcast.</source>
        <translation>لم تعد إشارة هذا الجهاز نفسه على %1: شيء ما هنا يُسقط البث.</translation>
    </message>
    <message>
        <source>Heard %1.</source>
        <translation>سُمع %1.</translation>
    </message>
    <message numerus="yes">
        <source>No other device was heard in %n second(s): is Wendrift open on the other device, on the same network?</source>
        <translation>
            <numerusform>لم يُسمع أي جهاز آخر: هل Wendrift مفتوح على الجهاز الآخر، على الشبكة نفسها؟</numerusform>
            <numerusform>لم يُسمع أي جهاز آخر خلال ثانية واحدة: هل Wendrift مفتوح على الجهاز الآخر، على الشبكة نفسها؟</numerusform>
            <numerusform>لم يُسمع أي جهاز آخر خلال ثانيتين: هل Wendrift مفتوح على الجهاز الآخر، على الشبكة نفسها؟</numerusform>
            <numerusform>لم يُسمع أي جهاز آخر خلال %Ln ثوانٍ: هل Wendrift مفتوح على الجهاز الآخر، على الشبكة نفسها؟</numerusform>
            <numerusform>لم يُسمع أي جهاز آخر خلال %Ln ثانية: هل Wendrift مفتوح على الجهاز الآخر، على الشبكة نفسها؟</numerusform>
            <numerusform>لم يُسمع أي جهاز آخر خلال %Ln ثانية: هل Wendrift مفتوح على الجهاز الآخر، على الشبكة نفسها؟</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>no answer within %n second(s)</source>
        <translation>
            <numerusform>لا إجابة فورًا</numerusform>
            <numerusform>لا إجابة خلال ثانية واحدة</numerusform>
            <numerusform>لا إجابة خلال ثانيتين</numerusform>
            <numerusform>لا إجابة خلال %Ln ثوانٍ</numerusform>
            <numerusform>لا إجابة خلال %Ln ثانية</numerusform>
            <numerusform>لا إجابة خلال %Ln ثانية</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 on TCP port %2</source>
        <translation>%1 على منفذ TCP %2</translation>
    </message>
    <message>
        <source>Nothing answers at %1 (%2).</source>
        <translation>لا شيء يجيب على %1 (%2).</translation>
    </message>
    <message>
        <source>Wendrift answers at %1: heard %2.</source>
        <translation>يجيب Wendrift على %1: سُمع %2.</translation>
    </message>
    <message>
        <source>A program answers at %1, but no Wendrift beacon came from there.</source>
        <translation>يجيب برنامج على %1، لكن لم تأتِ من هناك إشارة Wendrift.</translation>
    </message>
</context>
<context>
    <name>DeviceNameCard</name>
    <message>
        <source>Device Name</source>
        <translation>اسم الجهاز</translation>
    </message>
    <message>
        <source>Device Name: %1</source>
        <translation>اسم الجهاز: %1</translation>
    </message>
    <message>
        <source>Enter device name</source>
        <translation>أدخل اسم الجهاز</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>تعديل</translation>
    </message>
    <message>
        <source>Save device name</source>
        <translation>حفظ اسم الجهاز</translation>
    </message>
    <message>
        <source>Edit device name</source>
        <translation>تعديل اسم الجهاز</translation>
    </message>
</context>
<context>
    <name>DeviceSendSection</name>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Cancel the send to %1</source>
        <translation>إلغاء الإرسال إلى %1</translation>
    </message>
</context>
<context>
    <name>DeviceTile</name>
    <message>
        <source>%1, %2, blocked</source>
        <translation>%1، %2، محظور</translation>
    </message>
    <message>
        <source>Space checks it to send to several devices</source>
        <translation>مفتاح المسافة يحدده للإرسال إلى عدة أجهزة</translation>
    </message>
    <message>
        <source>Blocked</source>
        <translation>محظور</translation>
    </message>
</context>
<context>
    <name>DevicesSection</name>
    <message>
        <source>A device is known by the id it announces, which anyone on your network can copy: accepting automatically is a convenience, not a safeguard.</source>
        <translation>يُعرف الجهاز بالمعرّف الذي يعلنه، ويمكن لأي أحد على شبكتك نسخه: القبول التلقائي وسيلة راحة، لا وسيلة حماية.</translation>
    </message>
    <message>
        <source>Accept automatically up to</source>
        <translation>القبول التلقائي حتى</translation>
    </message>
    <message>
        <source>No devices seen yet. A device appears here once this one hears it on the network.</source>
        <translation>لم تُشاهد أجهزة بعد. يظهر الجهاز هنا حين يسمعه هذا الجهاز على الشبكة.</translation>
    </message>
    <message>
        <source>Ask</source>
        <translation>السؤال</translation>
    </message>
    <message>
        <source>Accept automatically</source>
        <translation>القبول تلقائيًا</translation>
    </message>
    <message>
        <source>Block</source>
        <translation>الحظر</translation>
    </message>
    <message>
        <source>Requests from %1, %2</source>
        <translation>الطلبات من %1، %2</translation>
    </message>
    <message>
        <source>Forget %1</source>
        <translation>نسيان %1</translation>
    </message>
</context>
<context>
    <name>DialogPickers</name>
    <message>
        <source>Select files to send</source>
        <translation>اختر ملفات لإرسالها</translation>
    </message>
    <message>
        <source>Select a folder</source>
        <translation>اختر مجلدًا</translation>
    </message>
</context>
<context>
    <name>DoneButton</name>
    <message>
        <source>Done</source>
        <translation>تم</translation>
    </message>
</context>
<context>
    <name>DragDropOverlay</name>
    <message>
        <source>Drop files to send</source>
        <translation>أفلت الملفات لإرسالها</translation>
    </message>
    <message>
        <source>Release to send</source>
        <translation>أفلِت للإرسال</translation>
    </message>
    <message>
        <source>Folders supported</source>
        <translation>المجلدات مدعومة</translation>
    </message>
</context>
<context>
    <name>EmptyFileZone</name>
    <message>
        <source>Drop files here</source>
        <translation>أفلت الملفات هنا</translation>
    </message>
    <message>
        <source>Tap to select files</source>
        <translation>انقر لاختيار الملفات</translation>
    </message>
    <message>
        <source>Release to add</source>
        <translation>أفلِت للإضافة</translation>
    </message>
    <message>
        <source>Tap or drag &amp; drop files here</source>
        <translation>انقر أو اسحب الملفات وأفلتها هنا</translation>
    </message>
</context>
<context>
    <name>EmptyHistory</name>
    <message>
        <source>No transfers yet</source>
        <translation>لا توجد عمليات نقل بعد</translation>
    </message>
    <message>
        <source>Completed transfers will appear here.</source>
        <translation>ستظهر عمليات النقل المكتملة هنا.</translation>
    </message>
</context>
<context>
    <name>FileList</name>
    <message>
        <source>Add More</source>
        <translation>إضافة المزيد</translation>
    </message>
    <message>
        <source>Remove selected</source>
        <translation>إزالة المحدد</translation>
    </message>
    <message>
        <source>Files to send</source>
        <translation>الملفات المراد إرسالها</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation>إزالة %1</translation>
    </message>
</context>
<context>
    <name>FirewallCheck</name>
    <message>
        <source>The firewall (%1) blocks %2: %3.</source>
        <translation>جدار الحماية (%1) يحجب %2: %3.</translation>
    </message>
    <message>
        <source>The firewall (%1) drops %2: %3.</source>
        <translation>جدار الحماية (%1) يُسقط %2: %3.</translation>
    </message>
    <message>
        <source>%1 port %2</source>
        <extracomment>A port as the lines name it: &quot;UDP port 45678&quot;.</extracomment>
        <translation>منفذ %1 %2</translation>
    </message>
    <message>
        <source>other devices cannot see this one</source>
        <translation>لا تستطيع الأجهزة الأخرى رؤية هذا الجهاز</translation>
    </message>
    <message>
        <source>other devices cannot send files to this one</source>
        <translation>لا تستطيع الأجهزة الأخرى إرسال ملفات إلى هذا الجهاز</translation>
    </message>
    <message>
        <source>The firewall (%1) lets %2 in.</source>
        <translation>جدار الحماية (%1) يسمح بمرور %2.</translation>
    </message>
    <message>
        <source>To open it, run: %1</source>
        <translation>لفتحه، نفّذ: %1</translation>
    </message>
    <message>
        <source>Could not tell whether the firewall (%1) lets %2 in.</source>
        <translation>تعذرت معرفة هل يسمح جدار الحماية (%1) بمرور %2.</translation>
    </message>
    <message>
        <source>If %1, run: %2</source>
        <translation>إن كانت %1، فنفّذ: %2</translation>
    </message>
    <message>
        <source>The firewall (ufw) is on, but its rules could not be read without administrator rights. If other devices cannot see this one or send files to it, run: %1</source>
        <translation>جدار الحماية (ufw) يعمل، لكن تتعذر قراءة قواعده دون صلاحيات المدير. إن كانت الأجهزة الأخرى لا ترى هذا الجهاز أو لا تستطيع إرسال ملفات إليه، فنفّذ: %1</translation>
    </message>
    <message>
        <source>Could not read the firewall rules (nftables), so it is not known whether they let %1 and %2 in; reading them needs administrator rights.</source>
        <translation>تعذرت قراءة قواعد جدار الحماية (nftables)، لذا لا يُعرف هل تسمح بمرور %1 و %2؛ قراءتها تحتاج إلى صلاحيات المدير.</translation>
    </message>
    <message>
        <source>No firewall is active on this device.</source>
        <translation>لا يوجد جدار حماية نشط على هذا الجهاز.</translation>
    </message>
</context>
<context>
    <name>Format</name>
    <message>
        <source>%1 B</source>
        <translation>%1 بايت</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 ك.ب</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 م.ب</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 ج.ب</translation>
    </message>
    <message>
        <source>%1 B/s</source>
        <translation>%1 بايت/ث</translation>
    </message>
    <message>
        <source>%1 MB/s</source>
        <translation>%1 م.ب/ث</translation>
    </message>
    <message>
        <source>%1 KB/s</source>
        <translation>%1 ك.ب/ث</translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) could not be read</source>
        <translation>
            <numerusform>لا عناصر تعذرت قراءتها</numerusform>
            <numerusform>تعذرت قراءة عنصر واحد</numerusform>
            <numerusform>تعذرت قراءة عنصرين</numerusform>
            <numerusform>تعذرت قراءة %Ln عناصر</numerusform>
            <numerusform>تعذرت قراءة %Ln عنصرًا</numerusform>
            <numerusform>تعذرت قراءة %Ln عنصر</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FreeSpace</name>
    <message>
        <source>Not enough free space: %1 needed, %2 free</source>
        <translation>لا توجد مساحة حرة كافية: المطلوب %1، والمتاح %2</translation>
    </message>
</context>
<context>
    <name>HistoryRow</name>
    <message>
        <source>from:  </source>
        <translation>من:  </translation>
    </message>
    <message>
        <source>to:  </source>
        <translation>إلى:  </translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>إزالة</translation>
    </message>
    <message>
        <source>Remove %1, received from %2, %3</source>
        <translation>إزالة %1، المستقبَل من %2، %3</translation>
    </message>
    <message>
        <source>Remove %1, sent to %2, %3</source>
        <translation>إزالة %1، المرسَل إلى %2، %3</translation>
    </message>
</context>
<context>
    <name>HistoryScreen</name>
    <message>
        <source>History</source>
        <translation>السجل</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>رجوع</translation>
    </message>
    <message>
        <source>Clear all</source>
        <translation>مسح الكل</translation>
    </message>
    <message>
        <source>Transfer history</source>
        <translation>سجل عمليات النقل</translation>
    </message>
    <message>
        <source>Clear all history?</source>
        <translation>مسح السجل كله؟</translation>
    </message>
    <message>
        <source>This will remove all transfer records. This cannot be undone.</source>
        <translation>سيؤدي هذا إلى إزالة كل سجلات النقل. لا يمكن التراجع عن ذلك.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
</context>
<context>
    <name>HomeScreen</name>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
</context>
<context>
    <name>Host</name>
    <message>
        <source>Wendrift needs a graphical display, and neither DISPLAY nor WAYLAND_DISPLAY is set.
On a machine without one, use wendrift-cli.
</source>
        <translation>يحتاج Wendrift إلى شاشة رسومية، ولم يُضبط DISPLAY ولا WAYLAND_DISPLAY.
على جهاز بلا شاشة، استخدم wendrift-cli.
</translation>
    </message>
    <message>
        <source>Wendrift is already running with this config folder, but did not take the files.
</source>
        <translation>Wendrift يعمل بالفعل بمجلد الإعدادات هذا، لكنه لم يأخذ الملفات.
</translation>
    </message>
    <message>
        <source>Wendrift could not start: %1
</source>
        <translation>تعذر بدء Wendrift: %1
</translation>
    </message>
</context>
<context>
    <name>NetworkDiscoveryCard</name>
    <message>
        <source>Network Discovery</source>
        <translation>اكتشاف الشبكة</translation>
    </message>
    <message>
        <source>Restart the discovery service to refresh your network connection and find nearby devices.</source>
        <translation>أعد تشغيل خدمة الاكتشاف لتحديث اتصالك بالشبكة والعثور على الأجهزة القريبة.</translation>
    </message>
    <message>
        <source>Restarting Discovery...</source>
        <translation>جارٍ إعادة تشغيل الاكتشاف...</translation>
    </message>
    <message>
        <source>Restart Discovery Server</source>
        <translation>إعادة تشغيل خادم الاكتشاف</translation>
    </message>
</context>
<context>
    <name>NetworkLinks</name>
    <message>
        <source>a link-local address, given when no network answered</source>
        <translation>عنوان محلي للرابط، يُعطى حين لا تجيب أي شبكة</translation>
    </message>
    <message>
        <source>it cannot broadcast (a point-to-point link)</source>
        <translation>لا تستطيع البث (رابط من نقطة إلى نقطة)</translation>
    </message>
    <message>
        <source>a tunnel, VPN or virtual machine adapter</source>
        <translation>نفق أو VPN أو محوّل آلة افتراضية</translation>
    </message>
    <message>
        <source>a container or virtual machine bridge, or a VPN tunnel, beside a real network</source>
        <translation>جسر حاويات أو آلة افتراضية، أو نفق VPN، إلى جانب شبكة حقيقية</translation>
    </message>
    <message>
        <source>its network is reached through another address already</source>
        <translation>شبكتها مُتاحة بالفعل عبر عنوان آخر</translation>
    </message>
</context>
<context>
    <name>OnboardingButton</name>
    <message>
        <source>Get Started</source>
        <translation>ابدأ</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>التالي</translation>
    </message>
</context>
<context>
    <name>OnboardingIndicator</name>
    <message>
        <source>Page %1 of %2</source>
        <translation>الصفحة %1 من %2</translation>
    </message>
</context>
<context>
    <name>OnboardingScreen</name>
    <message>
        <source>Skip</source>
        <translation>تخطٍّ</translation>
    </message>
    <message>
        <source>Share Anything,
Instantly</source>
        <translation>شارك أي شيء،
فورًا</translation>
    </message>
    <message>
        <source>Send any file — photos, documents, videos — to nearby devices with a single tap. No cables. No accounts.</source>
        <translation>أرسل أي ملف — صورًا ومستندات وفيديوهات — إلى الأجهزة القريبة بنقرة واحدة. بلا كابلات. بلا حسابات.</translation>
    </message>
    <message>
        <source>Auto-Discover
Nearby Devices</source>
        <translation>اكتشاف الأجهزة
القريبة تلقائيًا</translation>
    </message>
    <message>
        <source>Wendrift automatically finds all devices on the same Wi-Fi network. Just open the app and they appear.</source>
        <translation>يعثر Wendrift تلقائيًا على كل الأجهزة على شبكة Wi-Fi نفسها. افتح التطبيق فقط وستظهر.</translation>
    </message>
    <message>
        <source>Fast, Private
&amp; Offline</source>
        <translation>سريع وخاص
ودون إنترنت</translation>
    </message>
    <message>
        <source>Transfers happen directly between devices over TCP — no internet required, no data ever leaves your network.</source>
        <translation>تجري عمليات النقل مباشرة بين الأجهزة عبر TCP — دون حاجة إلى الإنترنت، ولا تغادر أي بيانات شبكتك أبدًا.</translation>
    </message>
</context>
<context>
    <name>PendingFilesBanner</name>
    <message>
        <source>Scanning dropped files…</source>
        <translation>جارٍ فحص الملفات المُفلتة…</translation>
    </message>
    <message>
        <source>Discard the waiting files</source>
        <translation>تجاهل الملفات المنتظرة</translation>
    </message>
</context>
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <extracomment>&quot;LTR&quot; for a language written left to right, &quot;RTL&quot; for one written right to left.</extracomment>
        <translation>RTL</translation>
    </message>
</context>
<context>
    <name>ReceivePlaceholder</name>
    <message>
        <source>Waiting for files…</source>
        <translation>بانتظار الملفات…</translation>
    </message>
    <message>
        <source>Accept a transfer request to see it here.</source>
        <translation>اقبل طلب نقل لتراه هنا.</translation>
    </message>
</context>
<context>
    <name>ReceiveScreen</name>
    <message>
        <source>Files from %1</source>
        <translation>ملفات من %1</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>رجوع</translation>
    </message>
    <message>
        <source>Received files</source>
        <translation>الملفات المستقبَلة</translation>
    </message>
    <message>
        <source>From: %1</source>
        <translation>من: %1</translation>
    </message>
    <message>
        <source>Cancel Transfer</source>
        <translation>إلغاء النقل</translation>
    </message>
    <message>
        <source>Cancel Transfer?</source>
        <translation>إلغاء النقل؟</translation>
    </message>
    <message>
        <source>The partially received file will be deleted.</source>
        <translation>سيُحذف الملف المستقبَل جزئيًا.</translation>
    </message>
    <message>
        <source>Continue Receiving</source>
        <translation>متابعة الاستقبال</translation>
    </message>
</context>
<context>
    <name>ReceiveTab</name>
    <message>
        <source>Incoming Files</source>
        <translation>الملفات الواردة</translation>
    </message>
    <message>
        <source>Your code %1</source>
        <translation>رمزك %1</translation>
    </message>
    <message>
        <source>Your code</source>
        <translation>رمزك</translation>
    </message>
    <message>
        <source>Incoming transfers</source>
        <translation>عمليات النقل الواردة</translation>
    </message>
</context>
<context>
    <name>SaveLocationCard</name>
    <message>
        <source>Current Saved Location</source>
        <translation>موقع الحفظ الحالي</translation>
    </message>
    <message>
        <source>Current Saved Location: %1</source>
        <translation>موقع الحفظ الحالي: %1</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>الإظهار في مدير الملفات</translation>
    </message>
</context>
<context>
    <name>SendScreen</name>
    <message numerus="yes">
        <source>Send to %n devices</source>
        <translation>
            <numerusform>الإرسال إلى لا أجهزة</numerusform>
            <numerusform>الإرسال إلى جهاز واحد</numerusform>
            <numerusform>الإرسال إلى جهازين</numerusform>
            <numerusform>الإرسال إلى %Ln أجهزة</numerusform>
            <numerusform>الإرسال إلى %Ln جهازًا</numerusform>
            <numerusform>الإرسال إلى %Ln جهاز</numerusform>
        </translation>
    </message>
    <message>
        <source>Send to %1</source>
        <translation>الإرسال إلى %1</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>رجوع</translation>
    </message>
    <message>
        <source>Select files</source>
        <translation>اختيار الملفات</translation>
    </message>
    <message>
        <source>Files being sent</source>
        <translation>الملفات الجاري إرسالها</translation>
    </message>
    <message>
        <source>Devices being sent to</source>
        <translation>الأجهزة الجاري الإرسال إليها</translation>
    </message>
    <message>
        <source>Cancel Transfer?</source>
        <translation>إلغاء النقل؟</translation>
    </message>
    <message>
        <source>The transfer will be stopped immediately and any partial file on the receiver will be deleted.</source>
        <translation>سيتوقف النقل فورًا وسيُحذف أي ملف ناقص لدى المستقبِل.</translation>
    </message>
    <message>
        <source>Keep Sending</source>
        <translation>متابعة الإرسال</translation>
    </message>
    <message>
        <source>Cancel Transfer</source>
        <translation>إلغاء النقل</translation>
    </message>
</context>
<context>
    <name>SendTab</name>
    <message>
        <source>Nearby Devices</source>
        <translation>الأجهزة القريبة</translation>
    </message>
    <message>
        <source>Can&apos;t find nearby devices?</source>
        <translation>لا تجد أجهزة قريبة؟</translation>
    </message>
    <message>
        <source>Refresh device list</source>
        <translation>تحديث قائمة الأجهزة</translation>
    </message>
    <message>
        <source>Nearby devices</source>
        <translation>الأجهزة القريبة</translation>
    </message>
    <message>
        <source>Send to address…</source>
        <translation>الإرسال إلى عنوان…</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>رجوع</translation>
    </message>
    <message>
        <source>History</source>
        <translation>السجل</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>المظهر</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>فاتح</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>داكن</translation>
    </message>
    <message>
        <source>Save Location</source>
        <translation>موقع الحفظ</translation>
    </message>
    <message>
        <source>Change Location</source>
        <translation>تغيير الموقع</translation>
    </message>
    <message>
        <source>Reset to default</source>
        <translation>إعادة إلى الافتراضي</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>الخلفية</translation>
    </message>
    <message>
        <source>Keep receiving when the window is closed</source>
        <translation>متابعة الاستقبال عند إغلاق النافذة</translation>
    </message>
    <message>
        <source>Advanced Options</source>
        <translation>خيارات متقدمة</translation>
    </message>
    <message>
        <source>Your IP</source>
        <translation>عنوان IP الخاص بك</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>المنفذ</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>الأجهزة</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>الشبكة</translation>
    </message>
    <message>
        <source>About</source>
        <translation>حول</translation>
    </message>
</context>
<context>
    <name>SleepInhibitor</name>
    <message>
        <source>Files are being transferred</source>
        <translation>يجري نقل ملفات</translation>
    </message>
</context>
<context>
    <name>SnackBar</name>
    <message>
        <source>Dismiss</source>
        <translation>إغلاق</translation>
    </message>
</context>
<context>
    <name>SplashScreen</name>
    <message>
        <source>Share files instantly over LAN</source>
        <translation>شارك الملفات فورًا عبر الشبكة المحلية</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>جارٍ الاتصال…</translation>
    </message>
</context>
<context>
    <name>StartupFailure</name>
    <message>
        <source>Wendrift could not fully start</source>
        <translation>تعذر بدء Wendrift بالكامل</translation>
    </message>
    <message>
        <source>Continue anyway</source>
        <translation>المتابعة على أي حال</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
    <message>
        <source>Stop Background Receiver</source>
        <translation>إيقاف المستقبِل في الخلفية</translation>
    </message>
</context>
<context>
    <name>TransferCard</name>
    <message>
        <source>From %1 • %2</source>
        <translation>من %1 • %2</translation>
    </message>
    <message>
        <source>To %1 • %2</source>
        <translation>إلى %1 • %2</translation>
    </message>
    <message>
        <source>%1  ETA: %2</source>
        <translation>%1  المتبقي: %2</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>فتح الملف</translation>
    </message>
    <message>
        <source>Open File %1</source>
        <translation>فتح الملف %1</translation>
    </message>
</context>
<context>
    <name>TransferError</name>
    <message>
        <source>Transfer failed. Please try again.</source>
        <translation>فشل النقل. يُرجى المحاولة مجددًا.</translation>
    </message>
    <message>
        <source>Receiver declined the request.</source>
        <translation>رفض المستقبِل الطلب.</translation>
    </message>
    <message>
        <source>The receiver is busy. Try again in a moment.</source>
        <translation>المستقبِل مشغول. حاول مجددًا بعد لحظة.</translation>
    </message>
    <message>
        <source>Receiver is not available.</source>
        <translation>المستقبِل غير متاح.</translation>
    </message>
    <message>
        <source>Connection timed out. Is the receiver online?</source>
        <translation>انتهت مهلة الاتصال. هل المستقبِل متصل؟</translation>
    </message>
    <message>
        <source>Transfer cancelled.</source>
        <translation>أُلغي النقل.</translation>
    </message>
    <message>
        <source>Sender disconnected or cancelled.</source>
        <translation>قطع المرسِل الاتصال أو ألغى.</translation>
    </message>
    <message>
        <source>The file name cannot be used on this device.</source>
        <translation>لا يمكن استخدام اسم الملف على هذا الجهاز.</translation>
    </message>
    <message>
        <source>The file could not be created in the save folder.</source>
        <translation>تعذر إنشاء الملف في مجلد الحفظ.</translation>
    </message>
    <message>
        <source>Not enough space in the save folder.</source>
        <translation>لا توجد مساحة كافية في مجلد الحفظ.</translation>
    </message>
    <message>
        <source>The save folder is no longer available.</source>
        <translation>مجلد الحفظ لم يعد متاحًا.</translation>
    </message>
</context>
<context>
    <name>TransferItem</name>
    <message>
        <source>%1s</source>
        <extracomment>Time left in seconds, short: &quot;45s&quot;.</extracomment>
        <translation>%1ث</translation>
    </message>
    <message>
        <source>%1h %2m</source>
        <extracomment>Time left in hours and minutes, short: &quot;2h 5m&quot;.</extracomment>
        <translation>%1س %2د</translation>
    </message>
    <message>
        <source>%1m %2s</source>
        <extracomment>Time left in minutes and seconds, short: &quot;3m 20s&quot;.</extracomment>
        <translation>%1د %2ث</translation>
    </message>
</context>
<context>
    <name>TroubleshootingDialog</name>
    <message>
        <source>Can&apos;t find nearby devices?</source>
        <translation>لا تجد أجهزة قريبة؟</translation>
    </message>
    <message>
        <source>If you connected to Wi-Fi after opening Wendrift, the discovery service may need to restart to detect devices on your current network.</source>
        <translation>إن اتصلت بشبكة Wi-Fi بعد فتح Wendrift، فقد تحتاج خدمة الاكتشاف إلى إعادة التشغيل لاكتشاف الأجهزة على شبكتك الحالية.</translation>
    </message>
    <message>
        <source>Make sure both devices are connected to the same Wi-Fi network.</source>
        <translation>تأكد من اتصال الجهازين بشبكة Wi-Fi نفسها.</translation>
    </message>
    <message>
        <source>Ensure Wendrift is open on the other device.</source>
        <translation>تأكد من أن Wendrift مفتوح على الجهاز الآخر.</translation>
    </message>
    <message>
        <source>If devices still aren&apos;t appearing, restart network discovery.</source>
        <translation>إن لم تظهر الأجهزة بعد، فأعد تشغيل اكتشاف الشبكة.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Open Network Settings</source>
        <translation>فتح إعدادات الشبكة</translation>
    </message>
</context>
<context>
    <name>wendrift::AboutController</name>
    <message>
        <source>Version %1</source>
        <translation>الإصدار %1</translation>
    </message>
    <message>
        <source>Pages shipped with Wendrift</source>
        <translation>صفحات مرفقة مع Wendrift</translation>
    </message>
    <message>
        <source>Opened in your browser</source>
        <translation>فُتحت في متصفحك</translation>
    </message>
    <message>
        <source>The page could not be opened</source>
        <translation>تعذر فتح الصفحة</translation>
    </message>
</context>
<context>
    <name>wendrift::BackgroundTray</name>
    <message>
        <source>Show Wendrift</source>
        <translation>إظهار Wendrift</translation>
    </message>
    <message>
        <source>Receive</source>
        <translation>استقبال</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>إنهاء</translation>
    </message>
</context>
<context>
    <name>wendrift::DeviceCheckController</name>
    <message>
        <source>No problem found.</source>
        <translation>لم تُوجد مشكلة.</translation>
    </message>
    <message numerus="yes">
        <source>%n problem(s) found.</source>
        <translation>
            <numerusform>لم تُوجد مشكلات.</numerusform>
            <numerusform>وُجدت مشكلة واحدة.</numerusform>
            <numerusform>وُجدت مشكلتان.</numerusform>
            <numerusform>وُجدت %Ln مشكلات.</numerusform>
            <numerusform>وُجدت %Ln مشكلة.</numerusform>
            <numerusform>وُجدت %Ln مشكلة.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>wendrift::DevicesController</name>
    <message>
        <source>Trusted devices are accepted automatically up to %1</source>
        <translation>تُقبل الأجهزة الموثوقة تلقائيًا حتى %1</translation>
    </message>
    <message>
        <source>Unnamed device</source>
        <translation>جهاز بلا اسم</translation>
    </message>
    <message>
        <source>Requests from %1 will be asked about</source>
        <translation>سيُسأل عن الطلبات من %1</translation>
    </message>
    <message>
        <source>Requests from %1 will be accepted automatically</source>
        <translation>ستُقبل الطلبات من %1 تلقائيًا</translation>
    </message>
    <message>
        <source>%1 is blocked</source>
        <translation>%1 محظور</translation>
    </message>
    <message>
        <source>%1 forgotten</source>
        <translation>نُسي %1</translation>
    </message>
</context>
<context>
    <name>wendrift::FileListModel</name>
    <message numerus="yes">
        <source>%n file(s)</source>
        <translation>
            <numerusform>لا ملفات</numerusform>
            <numerusform>ملف واحد</numerusform>
            <numerusform>ملفان</numerusform>
            <numerusform>%Ln ملفات</numerusform>
            <numerusform>%Ln ملفًا</numerusform>
            <numerusform>%Ln ملف</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>· %n selected</source>
        <translation>
            <numerusform>· لا شيء محدد</numerusform>
            <numerusform>· واحد محدد</numerusform>
            <numerusform>· اثنان محددان</numerusform>
            <numerusform>· %Ln محددة</numerusform>
            <numerusform>· %Ln محددًا</numerusform>
            <numerusform>· %Ln محدد</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) removed</source>
        <translation>
            <numerusform>لم يُزل أي ملف</numerusform>
            <numerusform>أُزيل ملف واحد</numerusform>
            <numerusform>أُزيل ملفان</numerusform>
            <numerusform>أُزيلت %Ln ملفات</numerusform>
            <numerusform>أُزيل %Ln ملفًا</numerusform>
            <numerusform>أُزيل %Ln ملف</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>wendrift::HomeController</name>
    <message>
        <source>Receive tab</source>
        <translation>تبويب الاستقبال</translation>
    </message>
    <message>
        <source>Send tab</source>
        <translation>تبويب الإرسال</translation>
    </message>
    <message numerus="yes">
        <source>%n shared file(s) ready — tap a device to send</source>
        <translation>
            <numerusform>لا ملفات مشتركة جاهزة — انقر جهازًا للإرسال</numerusform>
            <numerusform>ملف مشترك واحد جاهز — انقر جهازًا للإرسال</numerusform>
            <numerusform>ملفان مشتركان جاهزان — انقر جهازًا للإرسال</numerusform>
            <numerusform>%Ln ملفات مشتركة جاهزة — انقر جهازًا للإرسال</numerusform>
            <numerusform>%Ln ملفًا مشتركًا جاهزًا — انقر جهازًا للإرسال</numerusform>
            <numerusform>%Ln ملف مشترك جاهز — انقر جهازًا للإرسال</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n dropped file(s) ready — tap a device to send</source>
        <translation>
            <numerusform>لا ملفات مُفلتة جاهزة — انقر جهازًا للإرسال</numerusform>
            <numerusform>ملف مُفلت واحد جاهز — انقر جهازًا للإرسال</numerusform>
            <numerusform>ملفان مُفلتان جاهزان — انقر جهازًا للإرسال</numerusform>
            <numerusform>%Ln ملفات مُفلتة جاهزة — انقر جهازًا للإرسال</numerusform>
            <numerusform>%Ln ملفًا مُفلتًا جاهزًا — انقر جهازًا للإرسال</numerusform>
            <numerusform>%Ln ملف مُفلت جاهز — انقر جهازًا للإرسال</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 + %2 ready — tap a device to send</source>
        <extracomment>Files handed in and files dropped, both waiting: &quot;2 shared files + 1 dropped file&quot;.</extracomment>
        <translation>%1 + %2 جاهزة — انقر جهازًا للإرسال</translation>
    </message>
    <message numerus="yes">
        <source>%n shared file(s)</source>
        <translation>
            <numerusform>لا ملفات مشتركة</numerusform>
            <numerusform>ملف مشترك واحد</numerusform>
            <numerusform>ملفان مشتركان</numerusform>
            <numerusform>%Ln ملفات مشتركة</numerusform>
            <numerusform>%Ln ملفًا مشتركًا</numerusform>
            <numerusform>%Ln ملف مشترك</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n dropped file(s)</source>
        <translation>
            <numerusform>لا ملفات مُفلتة</numerusform>
            <numerusform>ملف مُفلت واحد</numerusform>
            <numerusform>ملفان مُفلتان</numerusform>
            <numerusform>%Ln ملفات مُفلتة</numerusform>
            <numerusform>%Ln ملفًا مُفلتًا</numerusform>
            <numerusform>%Ln ملف مُفلت</numerusform>
        </translation>
    </message>
    <message>
        <source>A send is already in progress. Cancel it first.</source>
        <translation>يجري إرسال بالفعل. ألغِه أولًا.</translation>
    </message>
    <message>
        <source>A file is being received. Wait for it to complete.</source>
        <translation>يجري استقبال ملف. انتظر حتى يكتمل.</translation>
    </message>
    <message>
        <source>No files found in the dropped items.</source>
        <translation>لم يُعثر على ملفات في العناصر المُفلتة.</translation>
    </message>
    <message numerus="yes">
        <source>Receiving %n file(s) from %1, a trusted device</source>
        <translation>
            <numerusform>لا استقبال من %1، وهو جهاز موثوق</numerusform>
            <numerusform>استقبال ملف واحد من %1، وهو جهاز موثوق</numerusform>
            <numerusform>استقبال ملفين من %1، وهو جهاز موثوق</numerusform>
            <numerusform>استقبال %Ln ملفات من %1، وهو جهاز موثوق</numerusform>
            <numerusform>استقبال %Ln ملفًا من %1، وهو جهاز موثوق</numerusform>
            <numerusform>استقبال %Ln ملف من %1، وهو جهاز موثوق</numerusform>
        </translation>
    </message>
    <message>
        <source>The request from %1 was withdrawn.</source>
        <translation>سُحب الطلب من %1.</translation>
    </message>
</context>
<context>
    <name>wendrift::IncomingRequestModel</name>
    <message>
        <source>Incoming File</source>
        <translation>ملف وارد</translation>
    </message>
    <message numerus="yes">
        <source>Incoming Files (%n)</source>
        <translation>
            <numerusform>ملفات واردة (%Ln)</numerusform>
            <numerusform>ملفات واردة (%Ln)</numerusform>
            <numerusform>ملفات واردة (%Ln)</numerusform>
            <numerusform>ملفات واردة (%Ln)</numerusform>
            <numerusform>ملفات واردة (%Ln)</numerusform>
            <numerusform>ملفات واردة (%Ln)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s)  ·  %1</source>
        <translation>
            <numerusform>لا ملفات  ·  %1</numerusform>
            <numerusform>ملف واحد  ·  %1</numerusform>
            <numerusform>ملفان  ·  %1</numerusform>
            <numerusform>%Ln ملفات  ·  %1</numerusform>
            <numerusform>%Ln ملفًا  ·  %1</numerusform>
            <numerusform>%Ln ملف  ·  %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Do you want to receive this file?</source>
        <translation>هل تريد استقبال هذا الملف؟</translation>
    </message>
    <message>
        <source>Do you want to receive these files?</source>
        <translation>هل تريد استقبال هذه الملفات؟</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1، %2</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>ولا مزيد</numerusform>
            <numerusform>وواحد آخر</numerusform>
            <numerusform>واثنان آخران</numerusform>
            <numerusform>و%Ln أخرى</numerusform>
            <numerusform>و%Ln آخر</numerusform>
            <numerusform>و%Ln آخر</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>wendrift::KnownDeviceListModel</name>
    <message>
        <source>Unnamed device</source>
        <translation>جهاز بلا اسم</translation>
    </message>
    <message>
        <source>Last seen %1</source>
        <translation>آخر ظهور %1</translation>
    </message>
    <message>
        <source>Not seen yet</source>
        <translation>لم يُشاهد بعد</translation>
    </message>
</context>
<context>
    <name>wendrift::ReceiveController</name>
    <message>
        <source>Receiving Files</source>
        <translation>جارٍ استقبال الملفات</translation>
    </message>
    <message>
        <source>Transfer Complete</source>
        <translation>اكتمل النقل</translation>
    </message>
    <message>
        <source>Transfer Interrupted</source>
        <translation>انقطع النقل</translation>
    </message>
    <message>
        <source>From %1</source>
        <translation>من %1</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n files received</source>
        <translation>
            <numerusform>استُقبل %L1 من %Ln</numerusform>
            <numerusform>استُقبل %L1 من ملف واحد</numerusform>
            <numerusform>استُقبل %L1 من ملفين</numerusform>
            <numerusform>استُقبل %L1 من %Ln ملفات</numerusform>
            <numerusform>استُقبل %L1 من %Ln ملفًا</numerusform>
            <numerusform>استُقبل %L1 من %Ln ملف</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 / %n files</source>
        <translation>
            <numerusform>%L1 / %Ln</numerusform>
            <numerusform>%L1 / %Ln ملف</numerusform>
            <numerusform>%L1 / %Ln ملف</numerusform>
            <numerusform>%L1 / %Ln ملفات</numerusform>
            <numerusform>%L1 / %Ln ملفًا</numerusform>
            <numerusform>%L1 / %Ln ملف</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>wendrift::RequestNotifier</name>
    <message numerus="yes">
        <source>%1 wants to send %n file(s) (%2)</source>
        <translation>
            <numerusform>يريد %1 إرسال لا ملفات (%2)</numerusform>
            <numerusform>يريد %1 إرسال ملف واحد (%2)</numerusform>
            <numerusform>يريد %1 إرسال ملفين (%2)</numerusform>
            <numerusform>يريد %1 إرسال %Ln ملفات (%2)</numerusform>
            <numerusform>يريد %1 إرسال %Ln ملفًا (%2)</numerusform>
            <numerusform>يريد %1 إرسال %Ln ملف (%2)</numerusform>
        </translation>
    </message>
    <message>
        <source>Incoming File</source>
        <translation>ملف وارد</translation>
    </message>
    <message>
        <source>Incoming Files</source>
        <translation>ملفات واردة</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>إظهار</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>قبول</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>رفض</translation>
    </message>
</context>
<context>
    <name>wendrift::SendController</name>
    <message>
        <source>Sending to: %1  ·  %2</source>
        <translation>الإرسال إلى: %1  ·  %2</translation>
    </message>
    <message>
        <source>Sending to: %1</source>
        <translation>الإرسال إلى: %1</translation>
    </message>
    <message>
        <source>Select files first</source>
        <translation>اختر الملفات أولًا</translation>
    </message>
    <message>
        <source>Send File</source>
        <translation>إرسال الملف</translation>
    </message>
    <message numerus="yes">
        <source>Send %n Files</source>
        <translation>
            <numerusform>إرسال لا ملفات</numerusform>
            <numerusform>إرسال ملف واحد</numerusform>
            <numerusform>إرسال ملفين</numerusform>
            <numerusform>إرسال %Ln ملفات</numerusform>
            <numerusform>إرسال %Ln ملفًا</numerusform>
            <numerusform>إرسال %Ln ملف</numerusform>
        </translation>
    </message>
    <message>
        <source>1 file selected</source>
        <translation>حُدد ملف واحد</translation>
    </message>
    <message numerus="yes">
        <source>%n files selected</source>
        <translation>
            <numerusform>لم يُحدد أي ملف</numerusform>
            <numerusform>حُدد ملف واحد</numerusform>
            <numerusform>حُدد ملفان</numerusform>
            <numerusform>حُددت %Ln ملفات</numerusform>
            <numerusform>حُدد %Ln ملفًا</numerusform>
            <numerusform>حُدد %Ln ملف</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>wendrift::SendTabController</name>
    <message>
        <source>Enter an IPv4 address, like 192.168.1.20</source>
        <translation>أدخل عنوان IPv4، مثل 192.168.1.20</translation>
    </message>
    <message>
        <source>The port must be a number from 1 to 65535</source>
        <translation>يجب أن يكون المنفذ رقمًا من 1 إلى 65535</translation>
    </message>
    <message>
        <source>%1 is nearby</source>
        <translation>%1 قريب</translation>
    </message>
    <message>
        <source>%1 has left</source>
        <translation>غادر %1</translation>
    </message>
    <message>
        <source>Send to 1 device</source>
        <translation>الإرسال إلى جهاز واحد</translation>
    </message>
    <message numerus="yes">
        <source>Send to %n devices</source>
        <translation>
            <numerusform>الإرسال إلى لا أجهزة</numerusform>
            <numerusform>الإرسال إلى جهاز واحد</numerusform>
            <numerusform>الإرسال إلى جهازين</numerusform>
            <numerusform>الإرسال إلى %Ln أجهزة</numerusform>
            <numerusform>الإرسال إلى %Ln جهازًا</numerusform>
            <numerusform>الإرسال إلى %Ln جهاز</numerusform>
        </translation>
    </message>
    <message>
        <source>Restarting…</source>
        <translation>إعادة التشغيل…</translation>
    </message>
    <message>
        <source>Scanning…</source>
        <translation>بحث…</translation>
    </message>
    <message>
        <source>No devices found</source>
        <translation>لم يُعثر على أجهزة</translation>
    </message>
    <message>
        <source>No Wi-Fi Connection</source>
        <translation>لا يوجد اتصال Wi-Fi</translation>
    </message>
    <message>
        <source>Restarting discovery…</source>
        <translation>جارٍ إعادة تشغيل الاكتشاف…</translation>
    </message>
    <message>
        <source>Scanning for devices…</source>
        <translation>جارٍ البحث عن الأجهزة…</translation>
    </message>
    <message>
        <source>Connect to a Wi-Fi network to find nearby devices.</source>
        <translation>اتصل بشبكة Wi-Fi للعثور على الأجهزة القريبة.</translation>
    </message>
    <message>
        <source>Rebinding network sockets and searching for devices.</source>
        <translation>جارٍ إعادة ربط مقابس الشبكة والبحث عن الأجهزة.</translation>
    </message>
    <message>
        <source>Open Wendrift on another device on the same Wi-Fi.</source>
        <translation>افتح Wendrift على جهاز آخر على شبكة Wi-Fi نفسها.</translation>
    </message>
</context>
<context>
    <name>wendrift::SendTarget</name>
    <message>
        <source>Sending Files</source>
        <translation>جارٍ إرسال الملفات</translation>
    </message>
    <message>
        <source>Transfer Complete</source>
        <translation>اكتمل النقل</translation>
    </message>
    <message>
        <source>Transfer Interrupted</source>
        <translation>انقطع النقل</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n files sent</source>
        <translation>
            <numerusform>أُرسل %L1 من %Ln</numerusform>
            <numerusform>أُرسل %L1 من ملف واحد</numerusform>
            <numerusform>أُرسل %L1 من ملفين</numerusform>
            <numerusform>أُرسل %L1 من %Ln ملفات</numerusform>
            <numerusform>أُرسل %L1 من %Ln ملفًا</numerusform>
            <numerusform>أُرسل %L1 من %Ln ملف</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>wendrift::SettingsController</name>
    <message>
        <source>Dark theme</source>
        <translation>السمة الداكنة</translation>
    </message>
    <message>
        <source>Light theme</source>
        <translation>السمة الفاتحة</translation>
    </message>
    <message>
        <source>Closing the window leaves Wendrift in the tray, visible to nearby devices and asking about files as they arrive.</source>
        <translation>إغلاق النافذة يُبقي Wendrift في علبة النظام، مرئيًا للأجهزة القريبة ويسأل عن الملفات حين تصل.</translation>
    </message>
    <message>
        <source>This desktop has no tray to stay in, so Wendrift quits when its window is closed.</source>
        <translation>لا توجد علبة نظام في سطح المكتب هذا، لذا ينتهي Wendrift حين تُغلق نافذته.</translation>
    </message>
    <message>
        <source>Default (%1)</source>
        <translation>الافتراضي (%1)</translation>
    </message>
    <message>
        <source>Default downloads folder</source>
        <translation>مجلد التنزيلات الافتراضي</translation>
    </message>
    <message>
        <source>Files cannot be saved in this folder. Choose another location.</source>
        <translation>لا يمكن حفظ الملفات في هذا المجلد. اختر موقعًا آخر.</translation>
    </message>
    <message>
        <source>No name given: the device is named %1 again</source>
        <translation>لم يُعطَ اسم: عاد اسم الجهاز %1</translation>
    </message>
    <message>
        <source>Device name saved</source>
        <translation>حُفظ اسم الجهاز</translation>
    </message>
    <message>
        <source>Active (%1)</source>
        <translation>نشط (%1)</translation>
    </message>
    <message>
        <source>No Connection</source>
        <translation>لا اتصال</translation>
    </message>
    <message>
        <source>Discovery restarted successfully</source>
        <translation>أُعيد تشغيل الاكتشاف بنجاح</translation>
    </message>
    <message>
        <source>Searching for nearby devices on your current network.</source>
        <translation>جارٍ البحث عن الأجهزة القريبة على شبكتك الحالية.</translation>
    </message>
    <message>
        <source>Couldn&apos;t restart network discovery</source>
        <translation>تعذرت إعادة تشغيل اكتشاف الشبكة</translation>
    </message>
    <message>
        <source>Check network permissions and try again.</source>
        <translation>تحقق من أذونات الشبكة وحاول مجددًا.</translation>
    </message>
    <message>
        <source>No network connection</source>
        <translation>لا يوجد اتصال بالشبكة</translation>
    </message>
    <message>
        <source>Connect to a Wi-Fi network and try again.</source>
        <translation>اتصل بشبكة Wi-Fi وحاول مجددًا.</translation>
    </message>
</context>
<context>
    <name>wendrift::StartupController</name>
    <message>
        <source>This device cannot receive files: TCP port %1 could not be opened.</source>
        <translation>لا يستطيع هذا الجهاز استقبال الملفات: تعذر فتح منفذ TCP %1.</translation>
    </message>
    <message>
        <source>Nearby devices cannot find this device: UDP port %1 could not be opened.</source>
        <translation>لا تستطيع الأجهزة القريبة العثور على هذا الجهاز: تعذر فتح منفذ UDP %1.</translation>
    </message>
    <message>
        <source>Wendrift could not start its network services.</source>
        <translation>تعذر على Wendrift بدء خدمات الشبكة.</translation>
    </message>
    <message>
        <source>Wendrift&apos;s background receiver is running and holds the ports. Stop it to receive in this window.</source>
        <translation>المستقبِل في الخلفية لـ Wendrift يعمل ويشغل المنافذ. أوقفه للاستقبال في هذه النافذة.</translation>
    </message>
    <message>
        <source>Another program, or another copy of Wendrift, may be using that port.</source>
        <translation>ربما يستخدم هذا المنفذ برنامج آخر، أو نسخة أخرى من Wendrift.</translation>
    </message>
    <message>
        <source>Another program, or another copy of Wendrift, may be using those ports.</source>
        <translation>ربما يستخدم هذين المنفذين برنامج آخر، أو نسخة أخرى من Wendrift.</translation>
    </message>
</context>
<context>
    <name>wendrift::TransferListModel</name>
    <message>
        <source>%1. %2.</source>
        <extracomment>What a screen reader says of a finished transfer: &quot;Transfer Complete. 3 of 3 files sent.&quot;</extracomment>
        <translation>%1. %2.</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>معلّق</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>جارٍ</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>نشط</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>مكتمل</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>تم</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>فشل</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>أُلغي</translation>
    </message>
</context>
</TS>
